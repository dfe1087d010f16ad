/*
 * Turns the launcher's arguments into one options record, or into an error text for the first
 * problem met. Parse walks the arguments once, left to right: a flag sets its field, an option
 * with a value takes the next argument through a small lambda, and the number helpers accept a
 * text only when all of it is a number. A repeated option overwrites its earlier value. Checks
 * between options wait until the walk is over, so the order on the command line does not matter to
 * them.
 */
#include "app/LaunchOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace hog {

namespace {

// The whole text as a number, or nothing.
template <class T>
std::optional<T> WholeNumber(std::string_view text) {
    // from_chars takes no leading space or plus sign and stops at the first character that does
    // not fit, so "12x" leaves ptr short of end and is refused. A value too large for T sets ec:
    // as uint32_t, 4294967296 fails instead of wrapping to 0.
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

std::optional<float> Seconds(std::string_view text) {
    // strtof needs a terminated string, which a string_view does not promise, hence the copy.
    const std::string copy(text);
    char* end = nullptr;
    const float value = std::strtof(copy.c_str(), &end);
    // Trailing text as in "0.5s" stops end early; "nan" and an overflowing "1e99" are read in full
    // and caught by isfinite.
    if (copy.empty() || end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

// There is no line break at the end because main prints this with puts, which adds one.
const char* LaunchOptions::Usage() {
    return "usage: hog [options]\n"
           "  --assets DIR            the assets folder (default: found next to the program)\n"
           "  --headless              no window; fixed frame time\n"
           "  --data-dir DIR          where saves, downloads and the log go\n"
           "  --settings FILE         build settings (default: <assets>/settings.json)\n"
           "  --seed N                seed of the game's random numbers\n"
           "  --frame-time S          fixed frame time, 0.001 to 1 seconds (headless default 1/60)\n"
           "  --window WxH            window (or headless picture) size in pixels\n"
           "  --frames N              run N frames, then quit\n"
           "  --screenshot FILE       with --frames: save the last frame as a PNG\n"
           "  --automation FILE|-     run automation commands from a file or standard input\n"
           "  --automation-port PORT  serve automation commands on 127.0.0.1:PORT (0: any free port)\n"
           "  --automation-token T    with --automation-port: the token clients must send first\n"
           "                          (default: a fresh one, printed on standard output)\n"
           "  --content-server URL    content base address (replaces the setting)\n"
           "  --scene NAME            first scene (default: the game's first scene)\n"
           "  --version, --help";
}

std::optional<LaunchOptions> LaunchOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    LaunchOptions out;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The option's value, or an error naming the option.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return std::nullopt;
            }
            // Stepping i keeps the loop from reading the value as an option. arg still refers to
            // the option itself, so later errors name it.
            return args[++i];
        };
        auto bad = [&](const std::string& v, const char* what) {
            error = arg + ": " + what + " expected, got \"" + v + "\"";
            return std::nullopt;
        };
        if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            out.help = true;
        } else if (arg == "--version") {
            out.version = true;
        } else if (arg == "--assets" || arg == "--data-dir" || arg == "--settings" || arg == "--screenshot" ||
                   arg == "--automation" || arg == "--content-server" || arg == "--scene" ||
                   arg == "--automation-token") {
            const auto v = value();
            if (!v) return std::nullopt;
            if (v->empty()) return bad(*v, "a non-empty value");
            // contentServer is the last arm and takes whatever matched no test before it: an
            // option added to the condition above needs its own arm here, or its value lands in
            // contentServer.
            std::string& target = arg == "--assets"       ? out.assetsFolder
                                  : arg == "--data-dir"   ? out.dataFolder
                                  : arg == "--settings"   ? out.settingsFile
                                  : arg == "--screenshot" ? out.screenshot
                                  : arg == "--automation" ? out.automation
                                  : arg == "--scene"      ? out.scene
                                  : arg == "--automation-token" ? out.automationToken
                                                          : out.contentServer;
            target = *v;
        } else if (arg == "--seed") {
            const auto v = value();
            if (!v) return std::nullopt;
            const auto n = WholeNumber<uint32_t>(*v);
            if (!n) return bad(*v, "a whole number from 0 to 4294967295");
            out.seed = *n;
        } else if (arg == "--frame-time") {
            const auto v = value();
            if (!v) return std::nullopt;
            const auto s = Seconds(*v);
            // Below a millisecond a scripted wait would step millions of frames.
            if (!s || *s < MIN_FRAME_SECONDS || *s > MAX_FRAME_SECONDS) return bad(*v, "seconds from 0.001 to 1");
            out.frameSeconds = *s;
        } else if (arg == "--frames") {
            const auto v = value();
            if (!v) return std::nullopt;
            const auto n = WholeNumber<long>(*v);
            // A count below 0 is how "no limit" is stored, so it cannot be given as a value.
            if (!n || *n < 1) return bad(*v, "a whole number of frames, 1 or more");
            out.frames = *n;
        } else if (arg == "--window") {
            const auto v = value();
            if (!v) return std::nullopt;
            const size_t x = v->find('x');
            // "1280x720" has its x at 4, giving "1280" and "720". Without an x both stay empty; in
            // "12x3x4" the height text is "3x4", which WholeNumber refuses.
            const auto w = x == std::string::npos ? std::nullopt : WholeNumber<int>(std::string_view(*v).substr(0, x));
            const auto h = x == std::string::npos ? std::nullopt : WholeNumber<int>(std::string_view(*v).substr(x + 1));
            if (!w || !h || *w < 1 || *h < 1 || *w > 8192 || *h > 8192) return bad(*v, "WIDTHxHEIGHT from 1 to 8192");
            out.width = *w;
            out.height = *h;
        } else if (arg == "--automation-port") {
            const auto v = value();
            if (!v) return std::nullopt;
            const auto n = WholeNumber<int>(*v);
            // Zero is a real choice here, so tests for a server ask for 0 or more, not for
            // non-zero.
            if (!n || *n < 0 || *n > 65535) return bad(*v, "a port from 0 to 65535");
            out.automationPort = *n;
        } else {
            error = "unknown option " + arg;
            return std::nullopt;
        }
    }
    if (!out.automation.empty() && out.automationPort >= 0) {
        error = "--automation and --automation-port do not go together";
        return std::nullopt;
    }
    // Empty can only mean not given, since the loop refuses an empty value.
    if (!out.automationToken.empty()) {
        if (out.automationPort < 0) {
            error = "--automation-token needs --automation-port";
            return std::nullopt;
        }
        // Leaves the characters from 33 to 126 without the quote and the backslash; spaces,
        // control characters and the bytes of non-ASCII text fail.
        const bool printable = std::all_of(out.automationToken.begin(), out.automationToken.end(),
                                           [](char c) { return c > ' ' && c < 127 && c != '"' && c != '\\'; });
        if (out.automationToken.size() < 16 || !printable) {
            error = "--automation-token: at least 16 visible characters, no quotes or backslashes";
            return std::nullopt;
        }
    }
    // The picture is taken at the last frame, and without a frame count there is no known last
    // one.
    if (!out.screenshot.empty() && out.frames < 0) {
        error = "--screenshot needs --frames";
        return std::nullopt;
    }
    if (out.frames >= 0 && out.HasAutomation()) {
        error = "--frames does not go with automation (the commands step the frames)";
        return std::nullopt;
    }
    return out;
}

}  // namespace hog
