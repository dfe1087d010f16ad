/*
 * Runs one JSON command at a time against the live game. Execute parses the line, builds a Context
 * over the driver's options and quit flag, and passes both to Dispatch, which picks the function
 * for the command's "cmd". Those functions read their fields through small typed readers, look
 * objects up with SceneQuery and advance the game through Context::Step. Bad input is thrown as
 * CommandError, which Execute turns into an error answer. The constructor also takes the log sink,
 * to fill the line buffer that the log command reads.
 */
#include "engine/automation/AutomationDriver.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/TypeRegistry.h"
#include "engine/automation/AutomationChannel.h"
#include "engine/automation/AutomationGestures.h"
#include "engine/automation/SceneQuery.h"
#include "engine/backend/Backend.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Settings.h"
#include "engine/platform/StopSignals.h"
#include "engine/prefs/PreferenceStore.h"

namespace stage {

namespace {

using Json = nlohmann::ordered_json;

// A command that cannot run; its message becomes the answer's error.
struct CommandError {
    std::string message;
};

// Json keeps insertion order, so "ok" comes first in the answer and the fields added later follow
// it.
Json Ok() { return Json{{"ok", true}}; }
Json Error(std::string message) { return Json{{"ok", false}, {"error", std::move(message)}}; }
std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// --- Reading a command's fields, with an error that names the field

const Json& Need(const Json& c, const char* key) {
    const auto it = c.find(key);
    if (it == c.end()) throw CommandError{"missing " + Quoted(key)};
    return *it;
}

std::string String(const Json& c, const char* key) {
    const Json& v = Need(c, key);
    if (!v.is_string()) throw CommandError{Quoted(key) + " must be a string"};
    return v.get<std::string>();
}

// The fallback stands in only for an absent field; one that is present with the wrong type, null
// included, is still an error.
double Number(const Json& c, const char* key, std::optional<double> fallback = std::nullopt) {
    const auto it = c.find(key);
    if (it == c.end()) {
        if (fallback) return *fallback;
        throw CommandError{"missing " + Quoted(key)};
    }
    if (!it->is_number() || !std::isfinite(it->get<double>())) throw CommandError{Quoted(key) + " must be a number"};
    return it->get<double>();
}

bool Bool(const Json& c, const char* key, std::optional<bool> fallback = std::nullopt) {
    const auto it = c.find(key);
    if (it == c.end()) {
        if (fallback) return *fallback;
        throw CommandError{"missing " + Quoted(key)};
    }
    if (!it->is_boolean()) throw CommandError{Quoted(key) + " must be true or false"};
    return it->get<bool>();
}

Vec2 Pair(const Json& c, const char* key) {
    const Json& v = Need(c, key);
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number() ||
        !std::isfinite(v[0].get<double>()) || !std::isfinite(v[1].get<double>())) {
        throw CommandError{Quoted(key) + " must be [x, y]"};
    }
    return {v[0].get<float>(), v[1].get<float>()};
}

Json Point(Vec2 p) { return Json::array({p.x, p.y}); }

// Passes true where Find passes the command's "all" flag, so a caller that needs an active object
// must check that itself, as Target does.
Object* NeedObject(const Json& c) {
    const std::string path = String(c, "path");
    Object* o = SceneQuery::ByPath(path, true);
    if (!o) throw CommandError{"no object at " + path};
    return o;
}

// Where a tap or a drag end lands: an object's collider or rect, a screen point or a world point.
Vec2 Target(const Json& t) {
    // A tap passes its whole command here, a drag its "from" and "to" objects. With several keys
    // present, "path" wins over "screen" and "screen" over "world".
    if (!t.is_object()) throw CommandError{"a target is an object with \"path\", \"screen\" or \"world\""};
    if (t.contains("path")) {
        Object* o = NeedObject(t);
        if (!o->IsActiveInHierarchy()) throw CommandError{o->GetPath() + " is not active"};
        const auto at = SceneQuery::TapPoint(*o);
        if (!at) throw CommandError{o->GetPath() + " has no collider or rect to aim at (or no camera sees it)"};
        return *at;
    }
    if (t.contains("screen")) return Pair(t, "screen");
    if (t.contains("world")) {
        const Vec2 world = Pair(t, "world");
        const auto at = SceneQuery::WorldToScreen({world.x, world.y, 0});
        if (!at) throw CommandError{"no camera to place a world point"};
        return *at;
    }
    throw CommandError{"a target needs \"path\", \"screen\" or \"world\""};
}

// Field values compare as the engine compares them: numbers within 1e-5, arrays element by
// element (vectors and colours), everything else exactly.
bool SameValue(const Json& a, const Json& b) {
    // The tolerance grows with b, which is the expected value when Until asks: against 1000 it is
    // 0.01, against 0.5 it stays at 0.00001. Both sides are compared as doubles, so 3 matches 3.0.
    if (a.is_number() && b.is_number()) {
        const double x = a.get<double>();
        const double y = b.get<double>();
        return std::fabs(x - y) <= 1e-5 * std::fmax(1.0, std::fabs(y));
    }
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            if (!SameValue(a[i], b[i])) return false;
        }
        return true;
    }
    if (a.is_object() && b.is_object()) {
        // With equal sizes, finding each key of a in b also rules out extra keys in b. The order
        // of the keys does not matter.
        if (a.size() != b.size()) return false;
        for (auto it = a.begin(); it != a.end(); ++it) {
            const auto other = b.find(it.key());
            if (other == b.end() || !SameValue(*it, *other)) return false;
        }
        return true;
    }
    return a == b;
}

// A field read for "get" and "until", with an error naming what is missing.
Json ReadField(const Object& o, const std::string& type, const std::string& field) {
    const TypeInfo* info = TypeRegistry::Find(type);
    if (!info) throw CommandError{"unknown type " + type};
    if (!info->FindOn(o)) throw CommandError{"no " + type + " on " + o.GetPath()};
    const auto value = SceneQuery::Field(o, type, field);
    if (!value) throw CommandError{type + " has no field " + field};
    return *value;
}

// The driver's state as the commands see it.
struct Context {
    // This and quit refer into the driver, so a Context must not outlive the Execute call that
    // builds it.
    const AutomationDriver::Options& options;
    bool& quit;
    std::function<std::vector<std::string>(size_t)> logTail;

    // A stop signal ends the command between two frames, so the game can quit at once.
    void Step() const {
        // The throw ends the gesture or wait that is running, and Execute turns it into the
        // command's answer.
        if (StopSignals::Received()) throw CommandError{"stopped: the game is quitting"};
        FrameLoop::Step(options.frameSeconds);
    }
    std::function<void()> Stepper() const {
        // Captures this, so the function is good only while the Context lives; the gestures call
        // it before they return.
        return [this] { Step(); };
    }

    // Frames covering `seconds` of game time (rounded up).
    int FramesFor(double seconds, const char* key) const {
        if (seconds < 0) throw CommandError{Quoted(key) + " must not be negative"};
        if (seconds > options.maxCommandSeconds) {
            throw CommandError{Quoted(key) + " is beyond the limit of " + std::to_string(options.maxCommandSeconds) + " s"};
        }
        // Rounds up, so 0.02 s at 1/60 s a frame, or 1.2 frames, takes 2. The small subtraction
        // keeps a quotient that rounding left a hair above a whole number from costing an extra
        // frame. 0 s gives 0 frames.
        const double frames = std::ceil(seconds / double(options.frameSeconds) - 1e-6);
        // Compared before the cast, so the count fits an int. With the default options this limit
        // is met first: 100000 frames at 1/60 s are about 1667 s, less than the 3600 s allowed
        // above.
        if (frames > double(options.maxCommandFrames)) {
            throw CommandError{Quoted(key) + " needs more than " + std::to_string(options.maxCommandFrames) +
                               " frames at this frame time"};
        }
        return int(frames);
    }
};

// Searches by path, name or type, whichever is present first in that order. Finding nothing is
// still an ok answer, with an empty list, whereas an unknown type is an error.
Json Find(const Json& c) {
    const bool all = Bool(c, "all", false);
    std::vector<Object*> found;
    if (c.contains("path")) {
        if (Object* o = SceneQuery::ByPath(String(c, "path"), all)) found.push_back(o);
    } else if (c.contains("name")) {
        found = SceneQuery::ByName(String(c, "name"), all);
    } else if (c.contains("type")) {
        const std::string type = String(c, "type");
        const TypeInfo* info = TypeRegistry::Find(type);
        if (!info) throw CommandError{"unknown type " + type};
        found = SceneQuery::ByType(*info, all);
    } else {
        throw CommandError{"find needs \"path\", \"name\" or \"type\""};
    }
    Json objects = Json::array();
    for (Object* o : found) objects.push_back(SceneQuery::Describe(*o));
    Json answer = Ok();
    answer["objects"] = std::move(objects);
    return answer;
}

Json Tap(const Json& c, const Context& ctx) {
    // The target becomes a screen point once, before the first frame, so an object that moves
    // during the tap is not followed.
    const Vec2 at = Target(c);
    // Without "seconds" the 0 frames are raised to 1, and the answer then reports 2, as the
    // release takes a frame too.
    const int held = std::max(1, ctx.FramesFor(Number(c, "seconds", 0.0), "seconds"));
    const int frames = AutomationGestures::Tap(at, held, ctx.Stepper());
    Json answer = Ok();
    answer["screen"] = Point(at);
    answer["frames"] = frames;
    return answer;
}

Json Drag(const Json& c, const Context& ctx) {
    const Vec2 from = Target(Need(c, "from"));
    const Vec2 to = Target(Need(c, "to"));
    // The default 0.25 s at 1/60 s a frame makes 15 moves; the press and the release bring the
    // reported count to 17.
    const int moves = ctx.FramesFor(Number(c, "seconds", 0.25), "seconds");
    const int frames = AutomationGestures::Drag(from, to, moves, ctx.Stepper());
    Json answer = Ok();
    answer["from"] = Point(from);
    answer["to"] = Point(to);
    answer["frames"] = frames;
    return answer;
}

Json Pinch(const Json& c, const Context& ctx) {
    const Vec2 centre = Pair(c, "screen");
    const double spread = Number(c, "spread");
    if (std::fabs(spread) > 100000) throw CommandError{"\"spread\" is beyond the limit of 100000 pixels"};
    const int moves = ctx.FramesFor(Number(c, "seconds", 0.25), "seconds");
    Json answer = Ok();
    answer["frames"] = AutomationGestures::Pinch(centre, float(spread), moves, ctx.Stepper());
    return answer;
}

Json Step(const Json& c, const Context& ctx) {
    const double frames = Number(c, "frames", 1.0);
    // 2.0 passes as a whole number, 2.5 does not.
    if (frames < 0 || frames != std::floor(frames)) throw CommandError{"\"frames\" must be a whole number, 0 or more"};
    // Compared as doubles, so a huge count is refused here before the casts to int below, which it
    // would not fit.
    if (frames * ctx.options.frameSeconds > ctx.options.maxCommandSeconds || frames > ctx.options.maxCommandFrames) {
        throw CommandError{"\"frames\" is beyond the limit"};
    }
    for (int i = 0; i < int(frames); ++i) ctx.Step();
    Json answer = Ok();
    answer["frames"] = int(frames);
    answer["time"] = Time::TimeSinceStart();
    return answer;
}

Json Wait(const Json& c, const Context& ctx) {
    // "seconds" has no default here, unlike in the gestures. 0 is allowed and answers without
    // stepping.
    const int frames = ctx.FramesFor(Number(c, "seconds"), "seconds");
    for (int i = 0; i < frames; ++i) ctx.Step();
    Json answer = Ok();
    answer["frames"] = frames;
    answer["time"] = Time::TimeSinceStart();
    return answer;
}

Json Until(const Json& c, const Context& ctx) {
    // The timeout is game time, not wall-clock time: the default 10 s is 600 frames at 1/60 s
    // each.
    const int limit = ctx.FramesFor(Number(c, "timeout", 10.0), "timeout");
    // Each accepted form of the command sets both functions: holds is asked between frames,
    // lastValue only on a timeout, to show what was there instead. They capture paths and names by
    // value and look the object up again on each call, because a frame may remove or replace it.
    std::function<bool()> holds;
    std::function<Json()> lastValue;
    if (c.contains("scene")) {
        const std::string scene = String(c, "scene");
        holds = [scene] { return World::SceneName() == scene; };
        lastValue = [] { return Json(World::SceneName()); };
    } else if (c.contains("path") && c.contains("active")) {
        const std::string path = String(c, "path");
        const bool active = Bool(c, "active");
        // An object that is gone counts as inactive.
        holds = [path, active] {
            const Object* o = SceneQuery::ByPath(path, true);
            return (o && o->IsActiveInHierarchy()) == active;
        };
        lastValue = [path] {
            const Object* o = SceneQuery::ByPath(path, true);
            return Json(o && o->IsActiveInHierarchy());
        };
    } else if (c.contains("path") && c.contains("component")) {
        const std::string path = String(c, "path");
        const std::string type = String(c, "component");
        const std::string field = String(c, "field");
        const Json expected = Need(c, "equals");
        const TypeInfo* info = TypeRegistry::Find(type);
        // Type and field are checked before waiting, so a misspelt name fails at once instead of
        // running into the timeout.
        if (!info) throw CommandError{"unknown type " + type};
        if (!info->FindField(field)) throw CommandError{type + " has no field " + field};
        // The object may not exist yet; the condition holds once it does and its field matches.
        auto read = [path, type, field]() -> std::optional<Json> {
            const Object* o = SceneQuery::ByPath(path, true);
            return o ? SceneQuery::Field(*o, type, field) : std::nullopt;
        };
        holds = [read, expected] {
            const auto value = read();
            return value && SameValue(*value, expected);
        };
        // Null when nothing could be read, for example because the object does not exist.
        lastValue = [read] { return read().value_or(Json(nullptr)); };
    } else {
        throw CommandError{"until needs \"scene\", \"path\" with \"active\", or \"path\" with \"component\", \"field\" and \"equals\""};
    }
    int frames = 0;
    // Tested before the first frame and again after the last one. A condition that already holds
    // answers with 0 frames, and a timeout of 0 tests it once without stepping.
    while (!holds()) {
        if (frames >= limit) {
            // Returned rather than thrown, because a CommandError carries only a message and this
            // answer also needs the frame count and the last value.
            Json answer = Error("timeout");
            answer["frames"] = frames;
            answer["value"] = lastValue();
            return answer;
        }
        ctx.Step();
        ++frames;
    }
    Json answer = Ok();
    answer["frames"] = frames;
    return answer;
}

Json Get(const Json& c) {
    const Object* o = NeedObject(c);
    Json answer = Ok();
    answer["value"] = ReadField(*o, String(c, "component"), String(c, "field"));
    return answer;
}

Json Text(const Json& c) {
    const Object* o = NeedObject(c);
    const auto text = SceneQuery::TextOf(*o);
    if (!text) throw CommandError{"no text"};
    Json answer = Ok();
    answer["text"] = *text;
    return answer;
}

Json Prefs(const Json& c, const Context& ctx) {
    PreferenceStore* store = ctx.options.preferences;
    if (!store) throw CommandError{"no preference store"};
    std::string key;
    if (c.contains("key")) {
        key = String(c, "key");
    } else if (c.contains("global")) {
        // The identifier from the options wins; the settings are asked only when it is empty.
        std::string appId = ctx.options.applicationId;
        if (appId.empty()) appId = Settings::GetString("applicationIdentifier");
        if (appId.empty()) throw CommandError{"no application identifier in the settings"};
        key = PreferenceStore::GlobalKey(appId, String(c, "global"));
    } else {
        throw CommandError{"prefs needs \"key\" or \"global\""};
    }
    Json answer = Ok();
    answer["key"] = key;
    answer["exists"] = store->HasKey(key);
    // A typed read gives the caller's absent value for a key of another type: two different
    // absent values tell a stored value from an absent one.
    if (const int32_t i = store->GetInt(key, 0); i == store->GetInt(key, 1)) {
        // A stored 0 reads as 0 both times and so counts as an int. With no int under the key the
        // reads give 0 and 1, they differ, and the float reads are tried next.
        answer["type"] = "int";
        answer["value"] = i;
    } else if (const float f = store->GetFloat(key, 0); f == store->GetFloat(key, 1)) {
        answer["type"] = "float";
        answer["value"] = f;
    } else if (std::string s = store->GetString(key, "0"); s == store->GetString(key, "1")) {
        answer["type"] = "string";
        answer["value"] = std::move(s);
    } else {
        answer["type"] = nullptr;
        answer["value"] = nullptr;
    }
    return answer;
}

Json Screenshot(const Json& c, const Context& ctx) {
    const std::string file = String(c, "file");
    if (file.empty()) throw CommandError{"\"file\" must not be empty"};
    // The refusals come before any frame is stepped, so a refused screenshot does not advance the
    // game.
    if (!Backend::IsRunning()) throw CommandError{"no output to take a picture of"};
    if (const std::string problem = Graphics::ScreenshotTargetProblem(file); !problem.empty()) {
        throw CommandError{"screenshot refused: " + problem};
    }
    // The picture arrives by a rename, so a new one has a new file number: an older picture at
    // the path must not pass for this one.
    struct stat before {};
    // lstat looks at the path itself and does not follow a symbolic link, so the test after the
    // frame does not accept a link as the picture.
    const bool existed = ::lstat(file.c_str(), &before) == 0;
    Backend::RequestScreenshot(file);
    // The request needs a frame to be carried out, so the file is looked for only after this step.
    ctx.Step();
    struct stat after {};
    if (::lstat(file.c_str(), &after) != 0 || !S_ISREG(after.st_mode) || (existed && after.st_ino == before.st_ino)) {
        throw CommandError{"screenshot not written: " + file + " (see the log)"};
    }
    Json answer = Ok();
    answer["file"] = file;
    return answer;
}

Json Tree(const Json& c) {
    const Object* o = NeedObject(c);
    Json answer = Ok();
    answer["tree"] = SceneQuery::Tree(*o, Bool(c, "fields", false));
    return answer;
}

Json LogTail(const Json& c, const Context& ctx) {
    const double tail = Number(c, "tail", 20.0);
    if (tail < 0 || tail != std::floor(tail)) throw CommandError{"\"tail\" must be a whole number, 0 or more"};
    Json answer = Ok();
    // Capped before the cast, because converting a double too large for size_t is undefined. A
    // tail beyond the lines kept just returns them all.
    answer["lines"] = ctx.logTail(size_t(std::fmin(tail, 1e9)));
    return answer;
}

Json Dispatch(const Json& c, const Context& ctx) {
    const std::string cmd = String(c, "cmd");
    if (cmd == "scene") {
        Json answer = Ok();
        answer["scene"] = World::SceneName();
        return answer;
    }
    if (cmd == "find") return Find(c);
    if (cmd == "tap") return Tap(c, ctx);
    if (cmd == "drag") return Drag(c, ctx);
    if (cmd == "pinch") return Pinch(c, ctx);
    if (cmd == "step") return Step(c, ctx);
    if (cmd == "wait") return Wait(c, ctx);
    if (cmd == "until") return Until(c, ctx);
    if (cmd == "get") return Get(c);
    if (cmd == "text") return Text(c);
    if (cmd == "prefs") return Prefs(c, ctx);
    if (cmd == "screenshot") return Screenshot(c, ctx);
    if (cmd == "tree") return Tree(c);
    if (cmd == "log") return LogTail(c, ctx);
    if (cmd == "quit") {
        // Only sets the driver's flag, so the answer still goes out; QuitRequested then reports it
        // to the owner of the driver.
        ctx.quit = true;
        return Ok();
    }
    throw CommandError{"unknown command " + cmd};
}

// The indent of -1 keeps the answer on one line, with newlines inside strings escaped. Invalid
// UTF-8, which a log line may hold, is replaced instead of throwing; Execute calls this outside
// its try block, so a throw would reach its caller.
std::string Dump(const Json& answer) { return answer.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace

AutomationDriver::AutomationDriver(Options options) : _options(std::move(options)), _log(std::make_shared<LogTail>()) {
    // The negated test also catches NaN, which fails every comparison. FramesFor divides by this
    // value, so it must be finite and above zero.
    if (!(_options.frameSeconds > 0) || !std::isfinite(_options.frameSeconds)) _options.frameSeconds = 1.0f / 60.0f;
    // The sink captures the options it needs by value and shares ownership of the buffer. It does
    // not capture this, so it never reaches into the driver.
    Log::SetSink([log = _log, keep = _options.keptLogLines, echo = _options.echoLog](std::string_view tag,
                                                                                      std::string_view text) {
        std::string line = std::string(tag) + ": " + std::string(text);
        if (echo) std::fprintf(stderr, "%s\n", line.c_str());
        // The lock guards only the buffer: the line is built and echoed before it, so a slow
        // stderr does not hold up a reader of the log.
        std::lock_guard lock(log->mutex);
        log->lines.push_back(std::move(line));
        while (log->lines.size() > keep) log->lines.pop_front();
    });
}

AutomationDriver::~AutomationDriver() { Log::SetSink(nullptr); }

std::string AutomationDriver::Execute(std::string_view line) {
    Json answer;
    Json id;
    try {
        // The false turns parse exceptions off: bad text gives a discarded value, which the next
        // line tests.
        const Json request = Json::parse(line.begin(), line.end(), nullptr, false);
        if (request.is_discarded()) throw CommandError{"malformed JSON"};
        if (!request.is_object()) throw CommandError{"a command is a JSON object"};
        // Taken before the command runs, so an error answer carries the id too. Only text that is
        // not a JSON object has no id to give back.
        if (const auto it = request.find("id"); it != request.end()) id = *it;
        // A command that steps would otherwise enter the frame loop again from inside a frame.
        if (FrameLoop::InFrame()) throw CommandError{"commands run between frames"};
        const Context ctx{_options, _quit, [log = _log](size_t count) {
                              std::lock_guard lock(log->mutex);
                              // With 1000 lines kept and a count of 20 the copy starts at 980.
                              // With 5 lines it starts at 0, as the unsigned subtraction would
                              // wrap around.
                              const size_t from = log->lines.size() > count ? log->lines.size() - count : 0;
                              return std::vector<std::string>(log->lines.begin() + long(from), log->lines.end());
                          }};
        answer = Dispatch(request, ctx);
    } catch (const CommandError& e) {
        answer = Error(e.message);
    } catch (const nlohmann::json::exception& e) {
        // Catches JSON errors that the field readers did not turn into a CommandError, so they end
        // as an answer as well.
        answer = Error(std::string("bad command: ") + e.what());
    }
    // Scripts that number their commands get the number back.
    if (!id.is_null()) answer["id"] = std::move(id);
    return Dump(answer);
}

bool AutomationDriver::ServeOne(AutomationChannel& channel, int timeoutMs) {
    const auto line = channel.NextLine(timeoutMs);
    // Either the time ran out or the channel has ended; its IsFinished tells the two apart.
    if (!line) return false;
    // The text of an overlong line was dropped, so its answer cannot carry an id.
    channel.Reply(line->tooLong ? Dump(Error("line too long")) : Execute(line->text));
    return true;
}

}  // namespace stage
