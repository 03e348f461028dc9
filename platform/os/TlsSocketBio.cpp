#include "platform/os/TlsSocketBio.h"

#include "platform/os/TcpSocket.h"

#include <cerrno>
#include <climits>
#include <utility>

namespace platform {

namespace {

int32_t clampedLength(size_t length) { return length > INT_MAX ? INT_MAX : static_cast<int32_t>(length); }

int writeRecord(BIO* bio, const char* data, size_t length, size_t* written) {
    *written = 0;
    BIO_clear_retry_flags(bio);
    if (length == 0) return 1;
    auto* socket = static_cast<TcpSocket*>(BIO_get_data(bio));
    int32_t count = socket->write(data, clampedLength(length));
    if (count > 0) {
        *written = static_cast<size_t>(count);
        return 1;
    }
    // Nothing sent: a full send buffer is retried, anything else is an error.
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) BIO_set_retry_write(bio);
    return 0;
}

int readRecord(BIO* bio, char* buffer, size_t size, size_t* readBytes) {
    *readBytes = 0;
    BIO_clear_retry_flags(bio);
    if (size == 0) return 1;
    auto* socket = static_cast<TcpSocket*>(BIO_get_data(bio));
    int32_t count = socket->read(buffer, clampedLength(size));
    if (count > 0) {
        *readBytes = static_cast<size_t>(count);
        return 1;
    }
    // 0: the peer closed (end of stream). -1: nothing yet on a non-blocking socket is retried.
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) BIO_set_retry_read(bio);
    return 0;
}

long control(BIO* /*bio*/, int command, long /*number*/, void* /*pointer*/) {
    // Records go straight to the socket: a flush has nothing to do. Nothing else is offered.
    return command == BIO_CTRL_FLUSH ? 1 : 0;
}

int createRecord(BIO* bio) {
    BIO_set_init(bio, 1);
    return 1;
}

const BIO_METHOD* socketMethod() {
    static BIO_METHOD* method = [] {
        BIO_METHOD* created = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "engine tcp socket");
        if (created != nullptr) {
            BIO_meth_set_write_ex(created, &writeRecord);
            BIO_meth_set_read_ex(created, &readRecord);
            BIO_meth_set_ctrl(created, &control);
            BIO_meth_set_create(created, &createRecord);
        }
        return created;
    }();
    return method;
}

}  // namespace

BIO* createTlsSocketBio(TcpSocket& socket) {
    const BIO_METHOD* method = socketMethod();
    if (method == nullptr) return nullptr;
    BIO* bio = BIO_new(method);
    if (bio != nullptr) BIO_set_data(bio, &socket);
    return bio;
}

bool startTlsClient(TcpSocket& socket, std::string_view host, const PlayerNetworkSettings& settings,
                    TlsContextPointer& context, TlsConnectionPointer& connection) {
    TlsClientContext client = createTlsClientContext(settings);
    if (!client.context) return false;
    context = std::move(client.context);
    connection.reset(SSL_new(context.get()));
    if (!connection || !setTlsPeerName(connection.get(), host)) return false;
    // Records move through the socket's own calls, which never raise SIGPIPE.
    BIO* bio = createTlsSocketBio(socket);
    if (bio == nullptr) return false;
    SSL_set_bio(connection.get(), bio, bio);
    return SSL_connect(connection.get()) == 1;
}

}  // namespace platform
