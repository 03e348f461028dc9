#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lumio {

// Reads the profiling client's requests from the telemetry stream: AMF3 ".request" objects (method,
// params, id), which may arrive cut anywhere. Values of other classes are read and dropped. Input that
// is not AMF3 (or nests deeper than the reader follows) stops the reader for the session: it drops what
// it holds and reads nothing more.
class TelemetryRequestReader {
public:
    // A value as far as requests need one: scalars, text, and the dense elements of an array.
    struct Value {
        enum class Kind { kUndefined, kNull, kBool, kNumber, kString, kArray, kOther };
        Kind kind = Kind::kUndefined;
        double number = 0;  // bool and number
        bool integer = false;  // a number sent as an AMF3 integer
        std::string text;
        std::vector<Value> elements;
    };
    struct Request {
        std::string method;
        std::vector<Value> params;  // an array's elements, or the one value given
        int32_t id = -1;
    };
    // How deep arrays and objects may nest.
    static constexpr int32_t kMaxDepth = 32;

    // Appends the bytes and answers the requests completed by them, in stream order.
    [[nodiscard]] std::vector<Request> append(const uint8_t* bytes, size_t length);
    [[nodiscard]] bool failed() const { return failed_; }

private:
    struct Traits {
        std::string className;
        std::vector<std::string> members;
        bool dynamic = false;
    };
    struct Cursor;
    enum class Step { kDone, kNeedMore, kMalformed };

    Step readValue(Cursor& at, Value& value, int32_t depth);
    Step readU29(Cursor& at, uint32_t& value);
    Step readStringBody(Cursor& at, std::string& text);
    Step readObject(Cursor& at, Value& value, int32_t depth);
    Step readArray(Cursor& at, Value& value, int32_t depth);
    Step skip(Cursor& at, size_t bytes);

    std::vector<uint8_t> pending_;
    std::vector<std::string> strings_;
    std::vector<Traits> traits_;
    uint32_t objects_ = 0;
    bool failed_ = false;
    // The request under construction by readObject when the object read is a ".request".
    std::vector<Request> completed_;
};

}  // namespace lumio
