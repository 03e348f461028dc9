#include "tools/lsc/syntax/TreePrinter.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace lsc {
namespace {

void appendQuoted(std::string& out, const std::string& text) {
    out += '"';
    for (char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                    char buffer[8];
                    std::snprintf(buffer, sizeof buffer, "\\x%02X", static_cast<unsigned char>(c));
                    out += buffer;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

void appendNumber(std::string& out, double value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

class Writer {
public:
    explicit Writer(TreePrintOptions options) : options_(options) {}

    void write(const Node* node, size_t indent) {
        // A node that fits on the rest of the line is written flat; otherwise each child gets a line.
        std::string flat;
        if (writeFlat(flat, node, options_.lineWidth - std::min(indent, options_.lineWidth))) {
            out_ += flat;
            return;
        }
        writeHead(out_, *node);
        for (const Node* child : node->children) {
            out_ += '\n';
            out_.append(indent + 2, ' ');
            write(child, indent + 2);
        }
        out_ += ')';
    }

    std::string take() { return std::move(out_); }

private:
    // Writes `node` on one line; false as soon as it would pass `budget` characters.
    bool writeFlat(std::string& out, const Node* node, size_t budget) {
        size_t start = out.size();
        if (node == nullptr) {
            out += '_';
            return true;
        }
        writeHead(out, *node);
        for (const Node* child : node->children) {
            out += ' ';
            if (out.size() - start > budget || !writeFlat(out, child, budget - (out.size() - start))) return false;
        }
        out += ')';
        return out.size() - start <= budget;
    }

    // "(Kind@line:col fields" without the children and the closing parenthesis.
    void writeHead(std::string& out, const Node& node) {
        out += '(';
        out += nodeKindName(node.kind);
        if (options_.locations) {
            out += '@' + std::to_string(node.location.line) + ':' + std::to_string(node.location.column);
        }
        if (node.op != TokenKind::EndOfFile) {
            out += ' ';
            out += tokenSpelling(node.op);
        }
        if (!node.text.empty() || node.kind == NodeKind::String || node.kind == NodeKind::RegExp) {
            out += ' ';
            if (nodeTextIsQuoted(node.kind)) {
                appendQuoted(out, node.text);
            } else {
                out += node.text;
            }
        }
        if (!node.detail.empty()) {
            out += ' ';
            appendQuoted(out, node.detail);
        }
        if (node.kind == NodeKind::Number) {
            out += ' ';
            appendNumber(out, node.number);
        }
        if (node.flags != 0) {
            out += " {";
            bool first = true;
            for (uint32_t bit = 1; bit != 0; bit <<= 1) {
                if ((node.flags & bit) == 0) continue;
                if (!first) out += ' ';
                out += nodeFlagWord(bit);
                first = false;
            }
            out += '}';
        }
    }

    TreePrintOptions options_;
    std::string out_;
};

}  // namespace

std::string TreePrinter::print(const Node* root, TreePrintOptions options) {
    Writer writer(options);
    if (root == nullptr) return "_";
    writer.write(root, 0);
    return writer.take();
}

}  // namespace lsc
