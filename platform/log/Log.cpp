/*
 * Filters log messages, reduces them to one line, hands them to the sinks and prints them on the
 * console, with simple markup turned into ANSI escapes or removed. The level-named calls go
 * through Write, which gives the sinks the text with its tags still in; for the console, Convert
 * handles the tags with the help of ParseTag and ParseColor. Settings and sinks live in the one
 * LogState that State returns.
 */
#include "platform/log/Log.h"

#include <unistd.h>

#include <cstdio>
#include <utility>
#include <vector>

#include "platform/base/OneLine.h"

namespace vesk {
namespace {

struct LogState {
    bool debug = false;
    bool console = true;
    int nextId = 1;
    std::vector<std::pair<int, Log::Sink>> sinks;
};

// Built on first use, so logging works even from another file's static initialisers.
LogState& State() {
    static LogState state;
    return state;
}

// Kind None with length 0 means no tag was recognised. value is a view into the parsed message and
// lives no longer than that text.
struct Tag {
    enum Kind { None, ColorOpen, ColorClose, BoldOpen, BoldClose, ItalicOpen, ItalicClose, SizeOpen, SizeClose } kind = None;
    std::string_view value; // colour text for ColorOpen
    size_t length = 0;
};

// Recognises one tag at the start of `s`; anything else is plain text.
Tag ParseTag(std::string_view s) {
    Tag t;
    if (s.empty() || s[0] != '<') return t;
    const auto close = s.find('>');
    if (close == std::string_view::npos) return t;
    // For a tag holding color=red, close is 10, so body is the 9 characters between the brackets,
    // length is 11 and value is "red".
    std::string_view body = s.substr(1, close - 1);
    t.length = close + 1;
    if (body.starts_with("color=")) {
        t.kind = Tag::ColorOpen;
        t.value = body.substr(6);
    } else if (body == "/color") {
        t.kind = Tag::ColorClose;
    } else if (body == "b") {
        t.kind = Tag::BoldOpen;
    } else if (body == "/b") {
        t.kind = Tag::BoldClose;
    } else if (body == "i") {
        t.kind = Tag::ItalicOpen;
    } else if (body == "/i") {
        t.kind = Tag::ItalicClose;
    } else if (body.starts_with("size=")) {
        t.kind = Tag::SizeOpen;
    } else if (body == "/size") {
        t.kind = Tag::SizeClose;
    } else {
        t.kind = Tag::None;
        // A bracketed word that is not a known tag takes no length, so it is printed as it stands.
        t.length = 0;
    }
    return t;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB", "#RRGGBBAA" or a few colour names; false when not understood.
bool ParseColor(std::string_view v, int& r, int& g, int& b) {
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    struct Named { const char* name; int r, g, b; };
    static const Named names[] = {{"red", 255, 0, 0},     {"green", 0, 128, 0}, {"blue", 0, 0, 255},
                                  {"yellow", 255, 255, 0}, {"white", 255, 255, 255}, {"black", 0, 0, 0},
                                  {"grey", 128, 128, 128}, {"gray", 128, 128, 128}, {"orange", 255, 165, 0}};
    for (const auto& n : names) {
        if (v == n.name) {
            r = n.r; g = n.g; b = n.b;
            return true;
        }
    }
    if (v.empty() || v[0] != '#' || (v.size() != 7 && v.size() != 9)) return false;
    // Six digits are read, so the alpha pair of #RRGGBBAA has no effect. #FF8000 gives 255, 128,
    // 0; on a bad digit r, g and b stay as they were.
    int d[6];
    for (int i = 0; i < 6; ++i) {
        d[i] = HexDigit(v[1 + i]);
        if (d[i] < 0) return false;
    }
    r = d[0] * 16 + d[1];
    g = d[2] * 16 + d[3];
    b = d[4] * 16 + d[5];
    return true;
}

// Walks the message once: a recognised tag is stepped over whole, and other text is copied a
// character at a time, so a lone '<' survives. With terminal false the tags simply vanish.
std::string Convert(std::string_view message, bool terminal) {
    std::string out;
    out.reserve(message.size() + 16);
    std::vector<std::string> colorStack;
    for (size_t i = 0; i < message.size();) {
        Tag tag = ParseTag(message.substr(i));
        if (tag.kind == Tag::None) {
            out += message[i++];
            continue;
        }
        i += tag.length;
        if (!terminal) continue;
        switch (tag.kind) {
        case Tag::ColorOpen: {
            int r, g, b;
            std::string seq = "\x1b[39m";
            if (ParseColor(tag.value, r, g, b))
                seq = "\x1b[38;2;" + std::to_string(r) + ";" + std::to_string(g) + ";" + std::to_string(b) + "m";
            // Pushed even when the colour is not understood, so that its closing tag pops this
            // entry and not the enclosing colour.
            colorStack.push_back(seq);
            out += seq;
            break;
        }
        case Tag::ColorClose:
            if (!colorStack.empty()) colorStack.pop_back();
            // Restores the enclosing colour: with blue inside red, closing blue emits red's
            // sequence again, and closing red emits the default. A surplus closing tag also gives
            // the default.
            out += colorStack.empty() ? std::string("\x1b[39m") : colorStack.back();
            break;
        case Tag::BoldOpen: out += "\x1b[1m"; break;
        case Tag::BoldClose: out += "\x1b[22m"; break;
        case Tag::ItalicOpen: out += "\x1b[3m"; break;
        case Tag::ItalicClose: out += "\x1b[23m"; break;
        default: break;
        }
    }
    // An unclosed colour would otherwise run on into whatever the terminal prints next.
    if (terminal && !colorStack.empty()) out += "\x1b[39m";
    return out;
}

} // namespace

void Log::Debug(std::string_view message) { Write(LogLevel::Debug, message); }
void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view given) {
    LogState& s = State();
    // Disabled debug messages stop here, before any cleaning, so neither sinks nor console see
    // them.
    if (level == LogLevel::Debug && !s.debug) return;
    // Lines often quote input (file contents, paths, keys): one line each, bounded, no raw
    // control bytes for a terminal to act on. Clean lines are passed on without a copy.
    std::string cleaned;
    if (!IsOneLine(given)) cleaned = OneLine(given);
    const std::string_view message = cleaned.empty() ? given : std::string_view(cleaned);
    // Sinks are served before the console check, so turning the console off does not silence them.
    for (const auto& [id, sink] : s.sinks) sink(level, message);
    if (!s.console) return;
    FILE* stream = level >= LogLevel::Warning ? stderr : stdout;
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: "
                         : level == LogLevel::Debug ? "debug: " : "";
    // Decided for the stream chosen above, so stderr on a terminal gets escapes while stdout sent
    // to a file stays plain.
    const std::string text = isatty(fileno(stream)) ? ToTerminal(message) : StripTags(message);
    // The message is an argument and not the format, so a '%' in it prints as it is.
    std::fprintf(stream, "%s%s\n", prefix, text.c_str());
    std::fflush(stream);
}

void Log::SetDebugEnabled(bool enabled) { State().debug = enabled; }
bool Log::DebugEnabled() { return State().debug; }
void Log::SetConsoleEnabled(bool enabled) { State().console = enabled; }

int Log::AddSink(Sink sink) {
    LogState& s = State();
    s.sinks.emplace_back(s.nextId, std::move(sink));
    return s.nextId++;
}

void Log::RemoveSink(int id) {
    auto& sinks = State().sinks;
    std::erase_if(sinks, [id](const auto& p) { return p.first == id; });
}

std::string Log::ToTerminal(std::string_view message) { return Convert(message, true); }
std::string Log::StripTags(std::string_view message) { return Convert(message, false); }

} // namespace vesk
