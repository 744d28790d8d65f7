// The string-table reader. pugixml does the tokenising; on top of it this file checks what
// pugixml lets through (several document elements, text beside them, repeated attributes,
// bad characters) and resolves references itself, so that a table is read the same way a
// strict XML parser would read it and an undeclared entity can never turn into text.
#include "i18n/string_table.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <pugixml.hpp>

#include "platform/utf8.h"

namespace numerate::i18n {
namespace {

// Comments and processing instructions must survive the parse, or the read could not stop
// at them; the document type declaration is kept as a node so that its place can be checked
// (its content is never applied). Escapes are resolved here, not by pugixml, which would
// leave an unknown reference such as "&e;" in the text unnoticed.
constexpr unsigned kParseOptions = (pugi::parse_default & ~pugi::parse_escapes) |
                                   pugi::parse_comments | pugi::parse_pi | pugi::parse_declaration |
                                   pugi::parse_doctype | pugi::parse_fragment;

struct Failure {
    std::string problem;
    size_t offset = 0;  // byte offset in the table's text
};

bool IsXmlChar(uint32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// The length of the UTF-8 sequence at `i`, or 0 when the bytes are not UTF-8 (overlong
// forms and surrogates included).
size_t DecodeUtf8(std::string_view text, size_t i, uint32_t& c) {
    const platform::Utf8Sequence seq = platform::DecodeUtf8(text, i);
    c = seq.code;
    return seq.valid ? seq.length : 0;
}

// The whole text must be UTF-8 made of characters that XML allows.
std::optional<Failure> CheckCharacters(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        uint32_t c = 0;
        const size_t length = DecodeUtf8(text, i, c);
        if (length == 0) return Failure{"the text is not valid UTF-8", i};
        if (!IsXmlChar(c)) return Failure{"a character that XML does not allow", i};
        i += length;
    }
    return std::nullopt;
}

// Resolves the five predefined entities and character references of a raw text or attribute
// value. Any other reference is an error: no entity is ever declared for a table.
std::optional<Failure> DecodeReferences(std::string_view raw, bool attribute, std::string& out) {
    out.clear();
    out.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        const char ch = raw[i];
        if (attribute && ch == '<') return Failure{"'<' in an attribute value", i};
        if (!attribute && ch == '>' && i >= 2 && raw.substr(i - 2, 3) == "]]>")
            return Failure{"']]>' in text", i - 2};
        if (ch != '&') {
            out += ch;
            continue;
        }
        const size_t end = raw.find(';', i + 1);
        if (end == std::string_view::npos) return Failure{"'&' that starts no reference", i};
        const std::string_view name = raw.substr(i + 1, end - i - 1);
        if (name == "amp")
            out += '&';
        else if (name == "lt")
            out += '<';
        else if (name == "gt")
            out += '>';
        else if (name == "quot")
            out += '"';
        else if (name == "apos")
            out += '\'';
        else if (!name.empty() && name[0] == '#') {
            const bool hex = name.size() > 1 && name[1] == 'x';
            const std::string_view digits = name.substr(hex ? 2 : 1);
            if (digits.empty()) return Failure{"a character reference without digits", i};
            uint32_t code = 0;
            for (const char d : digits) {
                uint32_t v = 0;
                if (d >= '0' && d <= '9')
                    v = static_cast<uint32_t>(d - '0');
                else if (hex && d >= 'a' && d <= 'f')
                    v = static_cast<uint32_t>(d - 'a' + 10);
                else if (hex && d >= 'A' && d <= 'F')
                    v = static_cast<uint32_t>(d - 'A' + 10);
                else
                    return Failure{"a malformed character reference", i};
                code = code * (hex ? 16 : 10) + v;
                if (code > 0x10FFFF) return Failure{"a character reference beyond Unicode", i};
            }
            if (!IsXmlChar(code))
                return Failure{"a character reference to a character that XML does not allow", i};
            platform::AppendUtf8(out, code);
        } else if (name.empty() || name.find_first_of(" \t\r\n&<") != std::string_view::npos) {
            return Failure{"'&' that starts no reference", i};
        } else {
            return Failure{"a reference to the undeclared entity \"" + std::string(name) + "\"", i};
        }
        i = end;
    }
    return std::nullopt;
}

size_t NodeOffset(const pugi::xml_node& node) {
    const ptrdiff_t offset = node.offset_debug();
    return offset < 0 ? 0 : static_cast<size_t>(offset);
}

// Where a node begins in the text: the '<' of its markup, or the first non-blank character
// of a text node.
size_t NodeStart(std::string_view text, const pugi::xml_node& node) {
    size_t offset = std::min(NodeOffset(node), text.size());
    if (node.type() == pugi::node_pcdata) {
        while (offset < text.size() && std::strchr(" \t\r\n", text[offset]) != nullptr) ++offset;
        return offset;
    }
    const size_t open = text.rfind('<', offset);
    return open == std::string_view::npos ? offset : open;
}

void LineAndColumn(std::string_view text, size_t offset, int& line, int& column) {
    line = 1;
    column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\n') {
            ++line;
            column = 1;
        } else if ((byte & 0xC0) != 0x80) {
            ++column;
        }
    }
}

// Checks, over the whole document, what pugixml does not: one document element and nothing
// but comments, processing instructions and one declaration of each kind around it; unique
// attribute names; well-formed references and comments everywhere. The first fault in document
// order wins.
class Validator : public pugi::xml_tree_walker {
public:
    explicit Validator(std::string_view text) : text_(text) {}

    std::optional<Failure> Run(pugi::xml_document& doc) {
        bool seenElement = false;
        bool seenDoctype = false;
        bool first = true;
        for (pugi::xml_node node : doc.children()) {
            const size_t start = NodeStart(text_, node);
            switch (node.type()) {
                case pugi::node_declaration:
                    if (!first || start != (text_.substr(0, 3) == "\xEF\xBB\xBF" ? 3u : 0u))
                        return Failure{"an XML declaration that is not at the start", start};
                    break;
                case pugi::node_doctype:
                    if (seenElement || seenDoctype)
                        return Failure{"a document type declaration out of place", start};
                    seenDoctype = true;
                    break;
                case pugi::node_element:
                    if (seenElement) return Failure{"a second document element", start};
                    seenElement = true;
                    if (auto failure = CheckElement(node)) return failure;
                    node.traverse(*this);
                    if (failure_) return failure_;
                    break;
                case pugi::node_pcdata:
                case pugi::node_cdata:
                    return Failure{"text outside the document element", start};
                case pugi::node_comment:
                    if (auto failure = CheckComment(node)) return failure;
                    break;
                default:
                    break;
            }
            first = false;
        }
        if (!seenElement) return Failure{"no document element", text_.size()};
        return std::nullopt;
    }

    bool for_each(pugi::xml_node& node) override {
        switch (node.type()) {
            case pugi::node_element:
                failure_ = CheckElement(node);
                break;
            case pugi::node_pcdata: {
                std::string decoded;
                if (auto failure = DecodeReferences(node.value(), false, decoded)) {
                    failure->offset += NodeOffset(node);
                    failure_ = failure;
                }
                break;
            }
            case pugi::node_comment:
                failure_ = CheckComment(node);
                break;
            case pugi::node_declaration:
                failure_ =
                    Failure{"an XML declaration that is not at the start", NodeStart(text_, node)};
                break;
            case pugi::node_doctype:
                failure_ =
                    Failure{"a document type declaration out of place", NodeStart(text_, node)};
                break;
            default:
                break;
        }
        return !failure_;
    }

private:
    std::optional<Failure> CheckComment(const pugi::xml_node& comment) const {
        const std::string_view value = comment.value();
        if (value.find("--") != std::string_view::npos || (!value.empty() && value.back() == '-'))
            return Failure{"'--' inside a comment", NodeStart(text_, comment)};
        return std::nullopt;
    }

    std::optional<Failure> CheckElement(const pugi::xml_node& element) const {
        const size_t start = NodeStart(text_, element);
        for (pugi::xml_attribute attribute : element.attributes()) {
            for (pugi::xml_attribute earlier = element.first_attribute(); earlier != attribute;
                 earlier = earlier.next_attribute()) {
                if (std::strcmp(earlier.name(), attribute.name()) == 0)
                    return Failure{"the attribute \"" + std::string(attribute.name()) + "\" twice",
                                   start};
            }
            std::string decoded;
            if (auto failure = DecodeReferences(attribute.value(), true, decoded)) {
                failure->offset = start;
                return failure;
            }
        }
        return std::nullopt;
    }

    std::string_view text_;
    std::optional<Failure> failure_;
};

// All text inside an element, nested elements included, in document order; comments and
// processing instructions inside it add nothing. The document has been validated, so every
// reference resolves.
class InnerText : public pugi::xml_tree_walker {
public:
    bool for_each(pugi::xml_node& node) override {
        if (node.type() == pugi::node_pcdata) {
            DecodeReferences(node.value(), false, decoded_);
            text += decoded_;
        } else if (node.type() == pugi::node_cdata) {
            text += node.value();
        }
        return true;
    }
    std::string text;

private:
    std::string decoded_;
};

std::string AttributeValue(const pugi::xml_node& element, const char* name) {
    std::string decoded;
    DecodeReferences(element.attribute(name).value(), true, decoded);
    return decoded;
}

std::string Where(const StringTableRead& read) {
    return "line " + std::to_string(read.line) + ", column " + std::to_string(read.column);
}

StringTableRead NotWellFormed(std::string_view text, Failure failure) {
    StringTableRead read;
    read.outcome = TableOutcome::NotWellFormed;
    read.problem = std::move(failure.problem);
    LineAndColumn(text, failure.offset, read.line, read.column);
    read.log.push_back({platform::LogLevel::Error, "String table is not well-formed XML (" +
                                                       Where(read) + "): " + read.problem});
    return read;
}

void Stop(StringTableRead& read, std::string_view text, const pugi::xml_node& child,
          TableOutcome outcome, std::string problem) {
    read.outcome = outcome;
    read.problem = std::move(problem);
    LineAndColumn(text, NodeStart(text, child), read.line, read.column);
    read.log.push_back({platform::LogLevel::Error,
                        "String table read stopped at " + read.problem + " (" + Where(read) +
                            "); " + std::to_string(read.keys.size()) + " strings read"});
}

}  // namespace

StringTableRead ReadStringTable(std::string_view xmlText) {
    if (auto failure = CheckCharacters(xmlText)) return NotWellFormed(xmlText, std::move(*failure));

    pugi::xml_document doc;
    const pugi::xml_parse_result parsed =
        doc.load_buffer(xmlText.data(), xmlText.size(), kParseOptions, pugi::encoding_utf8);
    if (!parsed) {
        return NotWellFormed(xmlText, {parsed.description(),
                                       static_cast<size_t>(std::max<ptrdiff_t>(0, parsed.offset))});
    }
    if (auto failure = Validator(xmlText).Run(doc))
        return NotWellFormed(xmlText, std::move(*failure));

    StringTableRead read;
    pugi::xml_node translation;
    for (pugi::xml_node child : doc.document_element().children()) {
        // By type, not only by name: a processing instruction can be named "Translation" too.
        if (child.type() == pugi::node_element && std::strcmp(child.name(), "Translation") == 0) {
            translation = child;
            break;
        }
    }
    if (!translation) {
        read.outcome = TableOutcome::NoTranslation;
        read.problem = "no Translation element";
        read.log.push_back({platform::LogLevel::Info, "[MyLog] no Translation in file"});
        return read;
    }

    for (pugi::xml_node child : translation.children()) {
        switch (child.type()) {
            case pugi::node_element: {
                std::string key = AttributeValue(child, "name");
                if (read.strings.count(key) != 0) {
                    Stop(read, xmlText, child, TableOutcome::StoppedAtRepeatedKey,
                         "the repeated key \"" + key + "\"");
                    return read;
                }
                InnerText inner;
                child.traverse(inner);
                read.strings.emplace(key, std::move(inner.text));
                read.keys.push_back(std::move(key));
                break;
            }
            case pugi::node_comment:
                Stop(read, xmlText, child, TableOutcome::StoppedAtComment, "a comment");
                return read;
            case pugi::node_pi:
                Stop(read, xmlText, child, TableOutcome::StoppedAtInstruction,
                     "a processing instruction");
                return read;
            default:  // text or CDATA; white space between elements never becomes a node
                Stop(read, xmlText, child, TableOutcome::StoppedAtText, "text");
                return read;
        }
    }
    read.outcome = TableOutcome::Complete;
    return read;
}

void WriteLog(const StringTableRead& read) {
    for (const platform::LogLine& line : read.log) platform::Log::Write(line.level, line.text);
}

}  // namespace numerate::i18n
