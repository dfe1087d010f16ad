/*
 * Runs nginx as a child process of the test and talks to it over plain loopback sockets. Start
 * picks a port, writes the configuration, spawns the program and tries to connect until it
 * succeeds; Raw and Get then open a new connection for each request. _pid is the shared state that
 * says whether a child is owned: it is above zero only while there is one to stop, and Stop and
 * the failure paths rely on that. The extra directives go into the configuration when Start writes
 * it, so they have to be set earlier.
 */
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>


extern char** environ;

namespace hog::testing {

// A real nginx serving a folder on a free loopback port with the site rules we ship
// (deploy/nginx/hog-content-rules.conf), in a prefix folder of its own: its configuration, pid,
// logs and temporary folders never touch the system's. One process, in the foreground, so the
// test owns it and stops it by its id.
class NginxServer {
public:
    // Where Debian puts it; empty when nginx is not installed.
    static std::string Program() {
        for (const char* candidate : {"/usr/sbin/nginx", "/usr/bin/nginx"}) {
            if (::access(candidate, X_OK) == 0) return candidate;
        }
        // Start turns the empty path into a failure with a message.
        return {};
    }

    NginxServer(std::filesystem::path root, std::filesystem::path prefix) : _root(std::move(root)), _prefix(std::move(prefix)) {}
    // Ends the child and waits for it, so a test that returns early leaves no server behind.
    ~NginxServer() { Stop(); }
    // A copy would hold the same process id, and both objects would try to stop it.
    NginxServer(const NginxServer&) = delete;
    NginxServer& operator=(const NginxServer&) = delete;

    // Starts nginx and waits until it answers; false (with the reason) when it cannot.
    bool Start(std::string* error = nullptr) {
        // Every failure leaves through here, so a child that was already spawned is stopped too.
        // Before the spawn _pid is 0 and Stop does nothing.
        auto fail = [&](std::string why) {
            if (error) *error = std::move(why);
            Stop();
            return false;
        };
        const std::string program = Program();
        if (program.empty()) return fail("nginx is not installed (scripts/install-deps.sh installs it)");
        // Chosen once and kept through Stop, so a second Start listens on the same port and
        // addresses handed out earlier still fit.
        if (_port == 0) _port = FreePort();
        if (_port <= 0) return fail("no free loopback port");
        // Creates the prefix folder along with temp; the stream below would not create it and the
        // configuration would not be written.
        std::filesystem::create_directories(_prefix / "temp");
        const std::string rules = std::string(HOG_SOURCE_DIR) + "/deploy/nginx/hog-content-rules.conf";
        const std::string prefix = _prefix.string();
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before nginx is spawned to read it.
        std::ofstream(_prefix / "nginx.conf")
            << "daemon off;\nmaster_process off;\nworker_processes 1;\n"
            << "pid " << prefix << "/nginx.pid;\nerror_log " << prefix << "/error.log warn;\n"
            << "events { worker_connections 64; }\n"
            << "http {\n  access_log " << prefix << "/access.log;\n"
            << "  client_body_temp_path " << prefix << "/temp/body;\n  proxy_temp_path " << prefix << "/temp/proxy;\n"
            << "  fastcgi_temp_path " << prefix << "/temp/fastcgi;\n  uwsgi_temp_path " << prefix << "/temp/uwsgi;\n"
            << "  scgi_temp_path " << prefix << "/temp/scgi;\n"
            << "  server {\n    listen 127.0.0.1:" << _port << ";\n    root " << std::filesystem::absolute(_root).string()
            << ";\n    " << _extra << "\n    include " << rules << ";\n  }\n}\n";
        // With -e, what nginx logs before it has read its configuration also lands in the
        // error.log that is read back below.
        std::vector<std::string> args = {program, "-p", prefix + "/", "-c", prefix + "/nginx.conf", "-e", prefix + "/error.log"};
        // The pointers lead into the strings of args, which must stay alive and unchanged until
        // the spawn; the list has to end with a null.
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&_pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
            // The id is not to be relied on after a failed spawn, and Stop would send a signal to
            // whatever it held.
            _pid = 0;
            return fail("cannot start " + program);
        }
        // Up to 500 tries with 10 ms between them, about five seconds in all.
        for (int i = 0; i < 500; ++i) {
            if (Answers()) return true;
            int status = 0;
            // With WNOHANG the call returns 0 while nginx still runs and its id once it has ended.
            // By then the child is reaped, so _pid is cleared before fail calls Stop: the system
            // may give that id to another process.
            if (waitpid(_pid, &status, WNOHANG) == _pid) {
                _pid = 0;
                std::ifstream log(_prefix / "error.log");
                std::string text((std::istreambuf_iterator<char>(log)), {});
                return fail("nginx ended at once: " + text);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return fail("nginx does not answer on port " + std::to_string(_port));
    }

    void Stop() {
        if (_pid <= 0) return;
        ::kill(_pid, SIGTERM);
        // Blocks until nginx has exited, which also keeps it from staying behind as a zombie.
        // Clearing _pid afterwards makes another Stop do nothing.
        int status = 0;
        ::waitpid(_pid, &status, 0);
        _pid = 0;
    }

    // Directives added to the server block before the shipped rules ("limit_rate 256k;" for a
    // slow network); set before Start.
    void SetExtraDirectives(std::string directives) { _extra = std::move(directives); }

    int Port() const { return _port; }
    std::string BaseAddress() const { return "http://127.0.0.1:" + std::to_string(_port) + "/"; }

    // The whole answer (status line, headers and body) to a request sent as given.
    std::string Raw(const std::string& request) const {
        const int fd = Connect();
        if (fd < 0) return {};
        std::string answer;
        if (::write(fd, request.data(), request.size()) == ssize_t(request.size())) {
            char buffer[4096];
            // Reads until the server closes the connection, so a request given to Raw should ask
            // for that, as Get does; on a connection kept alive the loop would go on waiting.
            for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) answer.append(buffer, size_t(n));
        }
        ::close(fd);
        return answer;
    }
    // The path begins with a slash. Each extra header needs its own line end, such as "Range:
    // bytes=0-9\r\n", because the blank line that closes the request follows directly.
    std::string Get(const std::string& path, const std::string& extraHeaders = {}) const {
        return Raw("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" + extraHeaders + "\r\n");
    }

private:
    // The port is left at 0 in the bind, which makes the system pick a free one; getsockname then
    // tells which. The socket is closed again so that nginx can listen there. Gives -1 when either
    // call fails.
    static int FreePort() {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        int port = -1;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            port = ntohs(address.sin_port);
        }
        ::close(fd);
        return port;
    }
    // The caller owns the returned descriptor and closes it; -1 means that nothing accepted the
    // connection.
    int Connect() const {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(uint16_t(_port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }
    // An accepted connection is enough; no request is sent.
    bool Answers() const {
        const int fd = Connect();
        if (fd >= 0) ::close(fd);
        return fd >= 0;
    }

    std::filesystem::path _root;
    std::filesystem::path _prefix;
    // 0 until the first Start chooses one.
    int _port = 0;
    // 0 while no child is owned.
    pid_t _pid = 0;
    std::string _extra;
};

}  // namespace hog::testing
