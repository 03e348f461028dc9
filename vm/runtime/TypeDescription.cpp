#include "vm/runtime/TypeDescription.h"

#include <cstdio>

namespace vexcore {

namespace {

constexpr const char* kKeyTexts[kDescriptionKeyCount] = {
    "access", "accessors", "API", "*", "bases", "constructor", "declaredBy", "", "interfaces", "isDynamic",
    "isFinal", "isStatic", "key", "metadata", "method", "methods", "name", "native", "optional", "parameters",
    "readonly", "readwrite", "returnType", "traits", "type", "uri", "value", "variables", "writeonly",
};

void appendJsonString(std::string& out, const std::string& text) {
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    out += '"';
}

}  // namespace

const char* descriptionKeyText(DescriptionKey key) { return kKeyTexts[static_cast<int>(key)]; }

TypeDescription TypeDescription::boolean(bool value) {
    TypeDescription description;
    description.kind_ = Kind::kBoolean;
    description.boolean_ = value;
    return description;
}

TypeDescription TypeDescription::text(std::string value) {
    TypeDescription description;
    description.kind_ = Kind::kText;
    description.text_ = std::move(value);
    return description;
}

TypeDescription TypeDescription::list() {
    TypeDescription description;
    description.kind_ = Kind::kList;
    return description;
}

TypeDescription TypeDescription::record() {
    TypeDescription description;
    description.kind_ = Kind::kRecord;
    return description;
}

const TypeDescription& TypeDescription::operator[](DescriptionKey key) const {
    static const TypeDescription kNull;
    for (const Field& field : fields_) {
        if (field.first == key) return field.second;
    }
    return kNull;
}

void TypeDescription::set(DescriptionKey key, TypeDescription value) {
    for (Field& field : fields_) {
        if (field.first == key) {
            field.second = std::move(value);
            return;
        }
    }
    fields_.emplace_back(key, std::move(value));
}

std::string TypeDescription::toJson() const {
    std::string out;
    appendJson(out);
    return out;
}

void TypeDescription::appendJson(std::string& out) const {
    switch (kind_) {
        case Kind::kNull:
            out += "null";
            return;
        case Kind::kBoolean:
            out += boolean_ ? "true" : "false";
            return;
        case Kind::kText:
            appendJsonString(out, text_);
            return;
        case Kind::kList:
            out += '[';
            for (std::size_t i = 0; i < items_.size(); ++i) {
                if (i != 0) out += ',';
                items_[i].appendJson(out);
            }
            out += ']';
            return;
        case Kind::kRecord:
            out += '{';
            for (std::size_t i = 0; i < fields_.size(); ++i) {
                if (i != 0) out += ',';
                appendJsonString(out, descriptionKeyText(fields_[i].first));
                out += ':';
                fields_[i].second.appendJson(out);
            }
            out += '}';
            return;
    }
}

}  // namespace vexcore
