// The hypertex specials are HTML anchor tags; the dvips ones are PostScript
// for the SDict procedures of hyperref (H.S and friends) and pdfmark arrays,
// of which only the keys that name a destination or a URI are read.
#include "dvi/specials/link_specials.h"

#include <cctype>

#include "dvi/specials/ps_strings.h"
#include "dvi/specials/special_text.h"

namespace {

constexpr std::string_view html_prefix = "html:";

bool is_blank(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

// The value of attribute `name` in the attributes of a tag: quoted with " or
// ', or bare up to a blank. False when it is missing or its quote never ends.
bool attribute(std::string_view attributes, std::string_view name, std::string* value) {
    std::string_view rest = attributes;
    while (!rest.empty()) {
        rest = trimmed(rest);
        // The name may match only the start of a longer word; the test for an equals sign below
        // settles that. Where it does not match, the scan jumps to the next blank.
        if (!starts_with_nocase(rest, name)) {
            const std::size_t blank = rest.find_first_of(" \t\r\n");
            if (blank == std::string_view::npos) return false;
            rest.remove_prefix(blank);
            continue;
        }
        std::string_view after = trimmed(rest.substr(name.size()));
        // No equals sign follows, as with "names=x" when "name" is sought: the scan steps past the
        // match and goes on.
        if (after.empty() || after.front() != '=') {
            rest.remove_prefix(name.size());
            continue;
        }
        after = trimmed(after.substr(1));
        if (after.empty()) return false;
        if (after.front() == '"' || after.front() == '\'') {
            // The value ends at the same kind of quote that opened it, so an apostrophe within
            // double quotes is kept.
            const std::size_t close = after.find(after.front(), 1);
            if (close == std::string_view::npos) return false;
            *value = std::string(after.substr(1, close - 1));
        } else {
            const std::size_t end = after.find_first_of(" \t\r\n");
            *value = std::string(after.substr(0, end));
        }
        return true;
    }
    return false;
}

link_special html_special(std::string_view tag) {
    link_special result;
    tag = trimmed(tag);
    if (tag.size() < 2 || tag.front() != '<' || tag.back() != '>') return result;
    tag = trimmed(tag.substr(1, tag.size() - 2));
    // Blanks may follow the "/a", but a longer name such as "/abbr" is refused.
    if (starts_with_nocase(tag, "/a") && trimmed(tag.substr(2)).empty()) {
        result.kind = link_special_kind::element_end;
        return result;
    }
    // The blank after the "a" keeps out other tags that start with that letter, such as area; an
    // anchor without attributes gives kind none.
    if (!starts_with_nocase(tag, "a") || tag.size() < 2 || !is_blank(tag[1])) return result;
    const std::string_view attributes = tag.substr(1);
    std::string value;
    // href is tried first, so a tag with both attributes is a link and its name is dropped.
    if (attribute(attributes, "href", &value)) {
        result.kind = link_special_kind::link_start;
        // "#sec.1" becomes the internal target "sec.1"; the mark is cut off so that the value has
        // the same form as the name of a target.
        result.internal = !value.empty() && value.front() == '#';
        result.value = result.internal ? value.substr(1) : value;
    } else if (attribute(attributes, "name", &value)) {
        result.kind = link_special_kind::target;
        result.internal = true;
        result.value = value;
    }
    return result;
}

// The string after the key `key` (as "/Dest (name)" or "/URI(url)").
bool ps_value(std::string_view text, std::string_view key, std::string* out) {
    std::size_t at = text.find(key);
    while (at != std::string_view::npos) {
        std::size_t open = at + key.size();
        while (open < text.size() && is_blank(text[open])) ++open;
        if (open < text.size() && text[open] == '(') return read_ps_string(text, open, out);
        // The key may also stand as a value: in "/Subtype /URI /URI (url)" the first /URI is
        // followed by a slash, so the search goes on to the second, which has the string.
        at = text.find(key, at + 1);
    }
    return false;
}

bool ends_with_word(std::string_view code, std::string_view word) {
    if (code.size() < word.size() || code.substr(code.size() - word.size()) != word) return false;
    // The word has to begin the code or follow a blank, so "XH.S" does not count as H.S.
    return code.size() == word.size() || is_blank(code[code.size() - word.size() - 1]);
}

link_special ps_special(std::string_view code) {
    link_special result;
    code = trimmed(code);
    // The code has to close with "end", which is cut off so that the last word before it can tell
    // the kind.
    if (code.size() < 3 || code.substr(code.size() - 3) != "end") return result;
    code = trimmed(code.substr(0, code.size() - 3));
    if (ends_with_word(code, "H.S")) {
        result.kind = link_special_kind::region_start;
    } else if (ends_with_word(code, "H.L") || ends_with_word(code, "H.R") ||
               ends_with_word(code, "H.A")) {
        result.kind = link_special_kind::region_end;
    } else if (ends_with_word(code, "/ANN pdfmark")) {
        // /Dest comes first, so a mark with both strings is an internal link. With neither, the
        // kind stays none.
        if (ps_value(code, "/Dest", &result.value)) {
            result.kind = link_special_kind::annotation;
            result.internal = true;
        } else if (ps_value(code, "/URI", &result.value)) {
            result.kind = link_special_kind::annotation;
        }
    } else if (ends_with_word(code, "/DEST pdfmark")) {
        // The search heeds case, so the closing /DEST is not taken for the key /Dest.
        if (ps_value(code, "/Dest", &result.value)) {
            result.kind = link_special_kind::region_target;
            result.internal = true;
        }
    }
    return result;
}

}  // namespace

link_special parse_link_special(std::string_view text) {
    text = trimmed(text);
    if (starts_with_nocase(text, html_prefix)) return html_special(text.substr(html_prefix.size()));
    // This prefix is compared with case, unlike the html one above.
    if (text.substr(0, hyperref_ps_prefix.size()) == hyperref_ps_prefix)
        return ps_special(text.substr(hyperref_ps_prefix.size()));
    return {};
}
