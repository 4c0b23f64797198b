/*
 * Turns a replay text into events ordered by frame, with one event on a line: the frame, a word
 * for the kind, then what that kind needs. ReadReplay takes the frame, and ReadEvent reads on from
 * the same stream. A line that does not fit ends the whole reading with an error.
 */
#include "launcher/InputEvent.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace Host {
namespace {

using Kind = InputEvent::Kind;

std::optional<InputEvent> ReadEvent(std::istream& line) {
    // Quit has no word here, so a replay cannot hold it.
    static const std::map<std::string, Kind> kKinds = {
        {"down", Kind::Down},     {"move", Kind::Move},
        {"up", Kind::Up},         {"cancel", Kind::Cancel},
        {"text", Kind::Text},     {"backspace", Kind::Backspace},
        {"key", Kind::Key},       {"pause", Kind::Pause},
        {"resume", Kind::Resume}, {"lose-context", Kind::LoseContext},
        {"resize", Kind::Resize},
    };
    std::string word;
    line >> word;
    const auto known = kKinds.find(word);
    if (known == kKinds.end()) return std::nullopt;

    InputEvent event{known->second};
    switch (event.kind) {
        case Kind::Down:
        case Kind::Move:
        case Kind::Up:
        case Kind::Cancel: line >> event.code >> event.x >> event.y; break;
        case Kind::Key: line >> event.code; break;
        case Kind::Resize:
            line >> event.x >> event.y;
            if (event.x < 1 || event.y < 1) return std::nullopt;
            break;
        case Kind::Text:
            // The rest of the line after one space, which may be nothing at all: an empty text.
            std::getline(line.ignore(), event.text);
            if (event.text == "\\n") event.text = "\n";
            // Leaves before the check below, which would refuse an empty text: getline sets
            // failbit when it reads nothing.
            return event;
        default: break;
    }
    // A missing or misspelt number has failed the stream by now.
    return line ? std::optional(event) : std::nullopt;
}

}  // namespace

Replay ReadReplay(const std::string& path) {
    std::ifstream file(path);
    if (!file) throw std::runtime_error("cannot read the input file " + path);

    Replay replay;
    std::string text;
    for (int number = 1; std::getline(file, text); ++number) {
        if (text.empty() || text.starts_with('#')) continue;
        std::istringstream line(text);
        int frame = 0;
        // If this is no number, the stream has failed and ReadEvent finds no kind.
        line >> frame;
        const std::optional<InputEvent> event = ReadEvent(line);
        if (!event || frame < 1)
            throw std::runtime_error(path + ":" + std::to_string(number) + ": not an event: " + text);
        // Equal keys keep the order of insertion, so events of one frame stay as in the file.
        replay.emplace(frame, *event);
    }
    return replay;
}

}  // namespace Host
