/*
 * Reads history exports into lists of answers per fact, and judges a group of them for one
 * operation. ReadExport moves a Json cursor through the text once, collects the rows, sorts them
 * by time and files each under its operation and fact. JudgeClass takes the newest answers from
 * the end of those lists, so it depends on that order. From them it builds a row of ten tables for
 * each child, and from all the answers the list of facts the group misses most.
 */
#include "report/class_data.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>

#include "core/operations.h"
#include "history/local_day.h"
#include "history/reports.h"
#include "platform/files.h"
#include "platform/utf8.h"

namespace numerate::report {

namespace {

// A reader of the JSON an export holds: an array of flat objects. Values it does not know
// are skipped whole (to a bounded depth).
class Json {
public:
    // Holds only a view: the text must outlive the reader.
    explicit Json(std::string_view text) : s_(text) {}

    bool failed() const { return !problem_.empty(); }
    const std::string& problem() const { return problem_; }
    size_t at() const { return i_; }

    void Space() {
        while (i_ < s_.size() &&
               (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\r' || s_[i_] == '\t'))
            ++i_;
    }
    // Skips white space even when the character does not match, so the cursor may move on a false
    // result.
    bool Peek(char c) {
        Space();
        return i_ < s_.size() && s_[i_] == c;
    }
    // Steps over the character only on a match, which lets callers use it for optional parts such
    // as commas.
    bool Take(char c) {
        if (!Peek(c)) return false;
        ++i_;
        return true;
    }
    bool Expect(char c) {
        if (Take(c)) return true;
        return Fail(std::string("expected '") + c + "'");
    }
    // Keeps the first problem, the one nearest the cause, and returns false so that callers can
    // return its result directly.
    bool Fail(const std::string& what) {
        if (problem_.empty()) problem_ = what + " at byte " + std::to_string(i_);
        return false;
    }
    bool AtEnd() {
        Space();
        return i_ >= s_.size();
    }

    bool String(std::string& out) {
        out.clear();
        if (!Expect('"')) return false;
        while (i_ < s_.size()) {
            const char c = s_[i_++];
            if (c == '"') return true;
            // The cast matters where char is signed: the bytes of UTF-8 text beyond ASCII would be
            // negative there and pass for control characters.
            if (static_cast<unsigned char>(c) < 0x20)
                return Fail("a control character in a string");
            if (c != '\\') {
                out += c;
                continue;
            }
            // A backslash as the last byte leaves the loop and is reported as a string without its
            // end.
            if (i_ >= s_.size()) break;
            const char e = s_[i_++];
            switch (e) {
                case '"':
                case '\\':
                case '/':
                    out += e;
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    uint32_t cp = 0;
                    if (!Hex4(cp)) return false;
                    if (cp >= 0xD800 && cp <= 0xDBFF && i_ + 1 < s_.size() && s_[i_] == '\\' &&
                        s_[i_ + 1] == 'u') {
                        i_ += 2;
                        uint32_t lo = 0;
                        if (!Hex4(lo)) return false;
                        if (lo >= 0xDC00 && lo <= 0xDFFF)
                            cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                        else
                            cp = 0xFFFD;
                    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
                        // Half a pair on its own has no UTF-8 form, so the replacement character
                        // stands in.
                        cp = 0xFFFD;
                    }
                    platform::AppendUtf8(out, static_cast<char32_t>(cp));
                    break;
                }
                default:
                    return Fail("an unknown escape in a string");
            }
        }
        return Fail("a string without its end");
    }

    // A number, or null (nullopt).
    bool Number(std::optional<double>& out) {
        Space();
        // The cursor never passes the end, which compare would answer with an exception; with
        // fewer than four bytes left it just finds no match.
        if (s_.compare(i_, 4, "null") == 0) {
            i_ += 4;
            out.reset();
            return true;
        }
        // Takes the whole run of characters a number may have, then asks from_chars to use all of
        // it. "1-2" is refused because parsing stops at the second sign, "+5" because from_chars
        // takes no leading plus, and 1e999 because it is out of range.
        const size_t start = i_;
        while (i_ < s_.size() &&
               (std::isdigit(static_cast<unsigned char>(s_[i_])) || s_[i_] == '-' ||
                s_[i_] == '+' || s_[i_] == '.' || s_[i_] == 'e' || s_[i_] == 'E'))
            ++i_;
        double v = 0;
        const auto r = std::from_chars(s_.data() + start, s_.data() + i_, v);
        if (start == i_ || r.ec != std::errc() || r.ptr != s_.data() + i_)
            return Fail("expected a number");
        out = v;
        return true;
    }

    bool Bool(bool& out) {
        Space();
        if (s_.compare(i_, 4, "true") == 0) {
            i_ += 4;
            out = true;
            return true;
        }
        if (s_.compare(i_, 5, "false") == 0) {
            i_ += 5;
            out = false;
            return true;
        }
        return Fail("expected true or false");
    }

    // Works by recursion, one level for each nested array or object, so the depth limit also
    // bounds the stack a hostile or broken file can use.
    bool Skip(int depth = 0) {
        if (depth > 64) return Fail("values nested too deep");
        Space();
        if (i_ >= s_.size()) return Fail("a value missing");
        const char c = s_[i_];
        std::string text;
        if (c == '"') return String(text);
        if (c == '{' || c == '[') {
            const char close = c == '{' ? '}' : ']';
            ++i_;
            // An empty array or object ends here, as the loop below expects at least one value.
            if (Take(close)) return true;
            do {
                // In an object each value has a key before it; the key is read into a scratch
                // string and dropped.
                if (c == '{' && !(String(text) && Expect(':'))) return false;
                if (!Skip(depth + 1)) return false;
            } while (Take(','));
            return Expect(close);
        }
        if (c == 't' || c == 'f') {
            bool b;
            return Bool(b);
        }
        // What is left must be a number or null, as Number takes both; anything else fails there.
        std::optional<double> n;
        return Number(n);
    }

private:
    // Shifts four digits into cp, which must come in as 0: "00e9" gives 0xE9.
    bool Hex4(uint32_t& cp) {
        if (i_ + 4 > s_.size()) return Fail("a short \\u escape");
        for (int k = 0; k < 4; ++k) {
            const char h = s_[i_++];
            cp <<= 4;
            if (h >= '0' && h <= '9')
                cp |= static_cast<uint32_t>(h - '0');
            else if (h >= 'a' && h <= 'f')
                cp |= static_cast<uint32_t>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F')
                cp |= static_cast<uint32_t>(h - 'A' + 10);
            else
                return Fail("a bad \\u escape");
        }
        return true;
    }

    std::string_view s_;
    size_t i_ = 0;
    std::string problem_;
};

// "2026-12-24T03:30:05.250Z" as UTC milliseconds.
std::optional<history::Millis> ParseIso(const std::string& t) {
    int y, mo, d, h, mi, s, ms = 0;
    char z = 0;
    // All eight fields must be read, so a time without milliseconds or without the closing Z is
    // refused.
    if (std::sscanf(t.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d.%3d%c", &y, &mo, &d, &h, &mi, &s, &ms,
                    &z) != 8 ||
        z != 'Z')
        return std::nullopt;
    // Second 60 is let through for leap seconds and simply counts into the next minute.
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60) return std::nullopt;
    // For the time 03:30:05.250 the parts are 10,800,000 + 1,800,000 + 5,000 + 250 = 12,605,250 ms
    // after midnight.
    return history::DayOfDate(y, mo, d) * history::kDayMillis + h * 3'600'000LL + mi * 60'000LL +
           s * 1000LL + ms;
}

int32_t OperationOf(const std::string& name) {
    for (int32_t op = 1; op <= core::kOperationCount; ++op)
        if (name == history::OperationName(op)) return op;
    // No operation has the number 0, so it marks a name not known here; ReadExport counts such a
    // row but files it nowhere.
    return 0;
}

// The numbers of a version's MAJOR.MINOR.PATCH; missing parts are 0.
std::array<long, 3> Release(std::string_view v) {
    std::array<long, 3> parts{};
    size_t i = 0;
    for (long& part : parts) {
        // Stops at the first part that is not a number or is not followed by a dot: "2.1" gives 2,
        // 1, 0 and "1.4-beta" gives 1, 4, 0.
        const auto r = std::from_chars(v.data() + i, v.data() + v.size(), part);
        if (r.ec != std::errc()) break;
        i = static_cast<size_t>(r.ptr - v.data());
        if (i >= v.size() || v[i] != '.') break;
        ++i;
    }
    return parts;
}

}  // namespace

bool NewerRelease(std::string_view a, std::string_view b) {
    // Arrays compare part by part as numbers, so 1.10.0 is newer than 1.9.5, which a comparison of
    // the texts would turn round. Equal releases are not newer.
    return Release(a) > Release(b);
}

std::optional<ChildHistory> ReadExport(const std::string& path, std::string_view ownVersion,
                                       std::string* error) {
    std::string why;
    const std::optional<std::string> text = platform::ReadFile(path, &why, kMaxExportBytes);
    // The error text is written without a null check, so the caller must pass a string.
    if (!text) {
        *error = "cannot read " + path + ": " + why;
        return std::nullopt;
    }
    ChildHistory child;
    child.file = path;
    Json j(*text);
    auto bad = [&](const std::string& what) -> std::optional<ChildHistory> {
        *error = path + " is not a history export of numerate-history (" + what + ")";
        return std::nullopt;
    };
    if (!j.Expect('[')) return bad(j.problem());
    struct Row {
        history::Millis asked = 0;
        int32_t op = 0;
        int64_t left = 0, right = 0;
        bool correct = false;
        std::optional<double> seconds, answer;
        // Stays true for a row without "input" or with one that is not a string; only "buttons"
        // clears it.
        bool typed = true;
    };
    std::vector<Row> rows;
    // An empty array is a valid export: it gives a child without answers, named after the file.
    if (!j.Take(']')) {
        do {
            if (!j.Expect('{')) return bad(j.problem());
            Row row;
            bool haveAsked = false, haveOp = false;
            std::string key, value;
            // An empty object passes here but is refused below for want of a time and an
            // operation.
            if (!j.Peek('}')) {
                do {
                    if (!j.String(key) || !j.Expect(':')) return bad(j.problem());
                    std::optional<double> n;
                    if (key == "asked") {
                        if (!j.String(value)) return bad(j.problem());
                        const auto t = ParseIso(value);
                        if (!t) return bad("not a time: " + value);
                        row.asked = *t;
                        haveAsked = true;
                    } else if (key == "operation") {
                        if (!j.String(value)) return bad(j.problem());
                        row.op = OperationOf(value);
                        haveOp = true;
                    } else if (key == "left" || key == "right") {
                        if (!j.Number(n)) return bad(j.problem());
                        // Converting a double that int64_t cannot hold is undefined, so null and
                        // anything from 1e15 up become 0 instead.
                        const int64_t v = n && std::isfinite(*n) && std::fabs(*n) < 1e15
                                              ? static_cast<int64_t>(*n)
                                              : 0;
                        (key == "left" ? row.left : row.right) = v;
                    } else if (key == "answer") {
                        if (!j.Number(row.answer)) return bad(j.problem());
                    } else if (key == "seconds") {
                        if (!j.Number(row.seconds)) return bad(j.problem());
                    } else if (key == "correct") {
                        if (!j.Bool(row.correct)) return bad(j.problem());
                    } else if (key == "input") {
                        if (j.Peek('"')) {
                            if (!j.String(value)) return bad(j.problem());
                            row.typed = value != "buttons";
                        } else if (!j.Skip()) {
                            return bad(j.problem());
                        }
                    } else if (key == "player" || key == "version") {
                        // Name and version belong to the whole file though each row may carry
                        // them; the last one read stays.
                        if (!j.String(value)) return bad(j.problem());
                        (key == "player" ? child.name : child.version) = value;
                    } else if (!j.Skip()) {
                        return bad(j.problem());
                    }
                } while (j.Take(','));
            }
            if (!j.Expect('}')) return bad(j.problem());
            if (!haveAsked || !haveOp) return bad("an answer without its time or operation");
            // Refused as soon as it shows: its answers may mean what this version cannot read.
            if (!child.version.empty() && NewerRelease(child.version, ownVersion)) {
                *error = path + " was written by Numerate " + child.version +
                         ", a newer version than this one (" + std::string(ownVersion) +
                         "); read it with that version or a later one";
                return std::nullopt;
            }
            rows.push_back(row);
        } while (j.Take(','));
        if (!j.Expect(']')) return bad(j.problem());
    }
    // Only white space may follow the closing bracket.
    if (!j.AtEnd()) return bad("more after the answers at byte " + std::to_string(j.at()));
    // Stable, so answers with the same time keep their order in the file.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return a.asked < b.asked; });
    for (const Row& r : rows) {
        // Counted before the filters below, so the total includes answers that belong to no fact.
        ++child.answered;
        if (r.op == 0) continue;
        // Clamped before the narrowing: 4294967303 would otherwise wrap to 7 and pass for a small
        // operand, while now it becomes 1000.
        const auto fact =
            history::FactOf(r.op, static_cast<int32_t>(std::clamp<int64_t>(r.left, -1, 1000)),
                            static_cast<int32_t>(std::clamp<int64_t>(r.right, -1, 1000)));
        if (!fact) continue;
        history::FactAnswer a;
        a.asked = r.asked;
        a.correct = r.correct;
        // The seconds count only where an answer was given; with a null answer the time is
        // dropped.
        a.seconds = r.answer ? r.seconds : std::nullopt;
        a.typed = r.typed;
        // Operation numbers start at 1, the array at 0.
        child
            .answers[static_cast<size_t>(r.op - 1)]
                    [static_cast<size_t>(history::FactIndex(fact->first, fact->second))]
            .push_back(a);
    }
    // Without a player's name the file name without its extension serves: "class/mia.json" gives
    // "mia".
    if (child.name.empty()) child.name = std::filesystem::path(path).stem().string();
    return child;
}

ClassData JudgeClass(const std::vector<ChildHistory>& children, int32_t operationId,
                     double fluencySeconds, history::Millis now) {
    // The rows come out in the order of the children. operationId must be a valid number from 1
    // up, as it is used as an index below without a check.
    ClassData out;
    out.operationId = operationId;
    out.now = now;
    const bool byRow = core::ReadsAsTable(operationId);
    std::array<MissedFact, history::kFacts> missed{};
    for (int fact = 0; fact < history::kFacts; ++fact) {
        // A fact's index holds both operands, each from 1 to 10: index 37 is x = 4 and y = 8.
        missed[static_cast<size_t>(fact)].x = fact / 10 + 1;
        missed[static_cast<size_t>(fact)].y = fact % 10 + 1;
    }
    const size_t op = static_cast<size_t>(operationId - 1);
    for (const ChildHistory& child : children) {
        ClassRow row;
        row.name = child.name;
        history::OperationFluency f;
        f.operationId = operationId;
        f.judgedAt = now;
        for (int fact = 0; fact < history::kFacts; ++fact) {
            const auto& all = child.answers[op][static_cast<size_t>(fact)];
            // A list shorter than the limit is taken whole; from a longer one only the newest
            // answers are judged.
            const size_t keep = std::min(all.size(), history::kModelAnswers);
            f.answers[static_cast<size_t>(fact)].assign(all.end() - static_cast<ptrdiff_t>(keep),
                                                        all.end());
            // Misses are counted over all the answers, not just the ones kept for judging.
            int32_t misses = 0;
            for (const history::FactAnswer& a : all) misses += !a.correct;
            MissedFact& m = missed[static_cast<size_t>(fact)];
            m.misses += misses;
            m.answers += static_cast<int32_t>(all.size());
            // Adds one for a child with any miss, however many, so this counts children and not
            // answers.
            m.children += misses > 0;
        }
        // Needs the answers of all facts in place; the states read below are its result.
        history::JudgeAll(f, fluencySeconds);
        std::array<bool, 10> slipping{};
        for (int fact = 0; fact < history::kFacts; ++fact) {
            const history::FactState s = f.facts[static_cast<size_t>(fact)].state;
            // The table is the first operand or the second, depending on the operation: index 37
            // goes to cell 3 by row and to cell 7 otherwise.
            ClassCell& cell = row.tables[static_cast<size_t>(byRow ? fact / 10 : fact % 10)];
            if (s != history::FactState::New) ++cell.answered;
            if (s == history::FactState::Fluent) {
                ++cell.fluent;
                ++row.fluent;
            }
            if (s == history::FactState::Slipping)
                slipping[static_cast<size_t>(byRow ? fact / 10 : fact % 10)] = true;
        }
        for (size_t t = 0; t < 10; ++t) {
            ClassCell& cell = row.tables[t];
            // The order of the tests decides. With 8 facts fluent and one slipping the table is
            // fluent; with 7 fluent and one slipping it is slipping. A table with no fact begun is
            // new, whatever the rest.
            cell.state = cell.answered == 0 ? history::FactState::New
                         : cell.fluent >= 8 ? history::FactState::Fluent
                         : slipping[t]      ? history::FactState::Slipping
                                            : history::FactState::Learning;
        }
        out.rows.push_back(std::move(row));
    }
    std::vector<MissedFact> list;
    for (const MissedFact& m : missed)
        if (m.misses > 0) list.push_back(m);
    std::stable_sort(list.begin(), list.end(), [](const MissedFact& a, const MissedFact& b) {
        // Facts missed by more children come first, then those with more misses: 3 children with
        // one miss each rank above one child with 9. Full ties keep the order of the facts.
        if (a.children != b.children) return a.children > b.children;
        return a.misses > b.misses;
    });
    // Cut only after sorting, so the ten that stay are the top ones.
    if (list.size() > 10) list.resize(10);
    out.missed = std::move(list);
    return out;
}

}  // namespace numerate::report
