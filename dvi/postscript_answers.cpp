/*
 * Picks the tagged matrix lines out of a block of message text and restates each numbered
 * special's matrix relative to the base matrix, the one numbered 0. Each line is cut into
 * blank-separated tokens and must fit the expected form exactly, or it is skipped like other
 * output. The matrices are gathered first and converted afterwards, so the base may come after the
 * specials that depend on it. Nothing is kept between calls.
 */
#include "dvi/postscript_answers.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "dvi/postscript_program.h"

namespace {

// No picture sensibly moves or scales anything this far.
constexpr double max_entry = 1e9;
constexpr double min_determinant = 1e-12;
constexpr std::size_t max_number_length = 40;

bool is_blank(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\r';
}

// Takes the token off the front of `line`; the token is a view into the same text, not a copy.
bool next_token(std::string_view& line, std::string_view* token) {
    while (!line.empty() && is_blank(line.front())) line.remove_prefix(1);
    std::size_t end = 0;
    while (end < line.size() && !is_blank(line[end])) ++end;
    if (end == 0) return false;
    *token = line.substr(0, end);
    line.remove_prefix(end);
    return true;
}

// A number as PostScript's cvs writes one: sign, digits, point, exponent.
bool read_number(std::string_view token, double* value) {
    if (token.size() > max_number_length) return false;
    // strtod alone would also take "inf", "nan" and hexadecimal numbers.
    for (char ch : token)
        if (!((ch >= '0' && ch <= '9') || ch == '.' || ch == '-' || ch == '+' || ch == 'e' ||
              ch == 'E'))
            return false;
    // strtod needs a terminating null, which a view into the line does not have.
    const std::string copy(token);
    char* end = nullptr;
    *value = std::strtod(copy.c_str(), &end);
    return end == copy.c_str() + copy.size() && std::isfinite(*value) &&
           std::fabs(*value) <= max_entry;
}

// On failure `special` and `m` may be partly filled, so the caller passes fresh ones for each
// line.
bool read_line(std::string_view line, std::uint32_t most, std::uint32_t* special, ps_matrix* m) {
    std::string_view token;
    if (!next_token(line, &token) || token != probe_tag) return false;
    double n = 0;
    if (!next_token(line, &token) || !read_number(token, &n) || n < 0 || n > most ||
        n != std::floor(n))
        return false;
    *special = static_cast<std::uint32_t>(n);
    double* entries[6] = {&m->a, &m->b, &m->c, &m->d, &m->tx, &m->ty};
    for (double* e : entries)
        if (!next_token(line, &token) || !read_number(token, e)) return false;
    return !next_token(line, &token);
}

}  // namespace

// The product applies p first, then q: with p doubling and q moving by 10 in x, x = 1 goes to 12.
ps_matrix multiplied(const ps_matrix& p, const ps_matrix& q) {
    return {p.a * q.a + p.b * q.c, p.a * q.b + p.b * q.d,          p.c * q.a + p.d * q.c,
            p.c * q.b + p.d * q.d, p.tx * q.a + p.ty * q.c + q.tx, p.tx * q.b + p.ty * q.d + q.ty};
}

// `r` must not be `m` itself, whose entries are still read after `r` is first written. Doubling
// with tx = 10 inverts to a = 0.5, tx = -5.
bool inverted(const ps_matrix& m, ps_matrix* r) {
    const double det = m.a * m.d - m.b * m.c;
    if (!std::isfinite(det) || std::fabs(det) < min_determinant) return false;
    r->a = m.d / det;
    r->b = -m.b / det;
    r->c = -m.c / det;
    r->d = m.a / det;
    r->tx = -(m.tx * r->a + m.ty * r->c);
    r->ty = -(m.tx * r->b + m.ty * r->d);
    return true;
}

layer_answers read_layer_answers(std::string_view messages, std::uint32_t most_specials) {
    layer_answers out;
    std::map<std::uint32_t, ps_matrix> raw;
    while (!messages.empty()) {
        const std::size_t end = messages.find('\n');
        const std::string_view line = messages.substr(0, end);
        messages.remove_prefix(end == std::string_view::npos ? messages.size() : end + 1);
        std::uint32_t special = 0;
        ps_matrix m;
        if (!read_line(line, most_specials, &special, &m)) continue;
        if (special == 0) {
            // The first bop probe is the page's space; a later one is a
            // document's imitation.
            if (!out.has_base) out.base = m, out.has_base = true;
        } else {
            // A special reported twice keeps its last matrix, unlike the base.
            raw[special] = m;
        }
    }
    ps_matrix to_page;
    if (!out.has_base || !inverted(out.base, &to_page)) {
        out.has_base = false;
        return out;
    }
    for (const auto& [special, m] : raw) {
        // With a base that doubles and has tx = 10, a special that doubles with tx = 30 comes out
        // as scale 1, tx = 10.
        const ps_matrix relative = multiplied(m, to_page);
        // Spoiled by overflow in the product: left out.
        if (std::isfinite(relative.a) && std::isfinite(relative.b) && std::isfinite(relative.c) &&
            std::isfinite(relative.d) && std::isfinite(relative.tx) && std::isfinite(relative.ty))
            out.after[special] = relative;
    }
    return out;
}
