/*
 * Reads and changes a stream's byte order and object encoding on behalf of script. Each setter
 * checks its argument before it touches the stream, and a refused value ends in an error raised
 * through the stream's own host, whose core also interns the parameter name that the error
 * carries.
 */
#include "vm/bytearray/StreamSettings.h"

#include "api_constants.h"
#include "vm/bytearray/DataStreamBase.h"
#include "vm/bytearray/StreamHost.h"
#include "vm/core/String.h"
#include "vm/core/VmCore.h"

namespace vexcore {

namespace {

// lumio.utils::Endian is a class of the API block.
constexpr const char* kBigEndianName = api_constants::Endian::BIG_ENDIAN_;
constexpr const char* kLittleEndianName = api_constants::Endian::LITTLE_ENDIAN_;

// Never returns, and its callers rely on that: setObjectEncoding has no else before its store, and
// setEndianByName uses name right after the null check.
[[noreturn]] void throwNamed(DataStreamBase& stream, StreamErrorKind kind, ErrorId id, const char* name) {
    StreamHost& host = stream.toplevel();
    host.throwError(kind, id, host.core().internConstantStringLatin1(name));
}

}  // namespace

String* StreamSettings::endianName(DataStreamBase& stream) {
    return stream.toplevel().core().internConstantStringLatin1(stream.isLittleEndian() ? kLittleEndianName
                                                                                         : kBigEndianName);
}

void StreamSettings::setEndianByName(DataStreamBase& stream, const String* name) {
    // Has to come first, since the comparisons below call a method on name.
    requireNonNull(stream, name, "endian");
    if (name->equalsLatin1(kBigEndianName)) {
        stream.setEndian(DataStreamBase::kBigEndian);
    } else if (name->equalsLatin1(kLittleEndianName)) {
        stream.setEndian(DataStreamBase::kLittleEndian);
    } else {
        throwNamed(stream, StreamErrorKind::kArgumentError, ErrorId::ParameterNotAccepted, "type");
    }
}

void StreamSettings::setObjectEncoding(DataStreamBase& stream, uint32_t encoding) {
    // A test for two values, not a range: 1 and 2 lie between the accepted 0 and 3 and are refused
    // just as 4 is.
    if (encoding != DataStreamBase::kAmf0 && encoding != DataStreamBase::kAmf3) {
        throwNamed(stream, StreamErrorKind::kArgumentError, ErrorId::ParameterNotAccepted, "objectEncoding");
    }
    stream.setObjectEncoding(encoding);
}

void StreamSettings::requireNonNull(DataStreamBase& stream, const void* value, const char* parameter) {
    if (value == nullptr) throwNamed(stream, StreamErrorKind::kTypeError, ErrorId::ParameterNull, parameter);
}

}  // namespace vexcore
