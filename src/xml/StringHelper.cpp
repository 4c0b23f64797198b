/*
 * Turns the five reserved characters of XML into named references and back. One table serves both
 * directions: AppendEscaped looks up a character in it, UnescapeInPlace a reference. Escaping can
 * lengthen the text and so builds a second string, while unescaping never does and works in the
 * bytes it is given.
 */
#include "xml/StringHelper.h"

#include <algorithm>

namespace StringHelper {
namespace {

struct Entity {
    char character;
    std::string_view reference;
};

constexpr Entity kEntities[] = {{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"}, {'\'', "&apos;"}};

template <class Predicate>
const Entity* FindEntity(Predicate matches) {
    const Entity* found = std::find_if(std::begin(kEntities), std::end(kEntities), matches);
    return found != std::end(kEntities) ? found : nullptr;
}

int Unescape(std::string& text) {
    const Unescaped result = UnescapeInPlace(text.data(), text.size());
    text.resize(result.length);
    return result.references;
}

}  // namespace

int AppendEscaped(std::string& out, std::string_view text) {
    int replaced = 0;
    for (const char c : text) {
        if (const Entity* entity = FindEntity([c](const Entity& e) { return e.character == c; })) {
            out += entity->reference;
            ++replaced;
        } else {
            out += c;
        }
    }
    return replaced;
}

// The write position never passes the read position, because a reference is longer than its
// character. Output is not scanned again: "&amp;lt;" becomes "&lt;", with length 4 and one
// reference, and not "<". An ampersand that starts no known reference is copied as it stands.
Unescaped UnescapeInPlace(char* buffer, size_t length) {
    Unescaped result{};
    for (std::string_view rest(buffer, length); !rest.empty();) {
        const Entity* entity =
            rest[0] == '&' ? FindEntity([rest](const Entity& e) { return rest.starts_with(e.reference); }) : nullptr;
        buffer[result.length++] = entity ? entity->character : rest[0];
        rest.remove_prefix(entity ? entity->reference.size() : 1);
        if (entity) ++result.references;
    }
    return result;
}

int EscapeXml(const char* in, std::string& out) {
    std::string escaped;  // `in` may point into `out`
    const int replaced = AppendEscaped(escaped, in);
    out = std::move(escaped);
    return replaced;
}

std::string& EscapeXml(std::string& text) {
    EscapeXml(text.c_str(), text);
    return text;
}

int UnescapeXml(const char* in, std::string& out) {
    return Unescape(out = in);
}

std::string& UnescapeXml(std::string& text) {
    Unescape(text);
    return text;
}

void TrimLeft(std::string& text, const char* chars) {
    // When all characters occur in `chars`, the search answers npos and erase empties the text.
    text.erase(0, text.find_first_not_of(chars));
}

}  // namespace StringHelper
