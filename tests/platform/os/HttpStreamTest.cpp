#include "SocketTestSupport.h"

#include "platform/os/HttpStream.h"
#include "platform/os/ListeningSocket.h"
#include "platform/os/PlayerNetworkSettings.h"
#include "platform/os/TcpSocket.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace platform {
namespace {

// The head the server end received, up to its blank line.
std::string receivedHead(TcpSocket& server) {
    std::string head;
    char byte = 0;
    while (head.find("\r\n\r\n") == std::string::npos && server.read(&byte, 1) == 1) head.push_back(byte);
    return head;
}

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Fields the stream frames the request with are its own, whatever the caller's header text says in
// whatever letter case: each goes out once, with the stream's value; other fields pass.
TEST(HttpStreamTest, CallerHeadersNeverRepeatTheFieldsTheStreamWrites) {
    testing::LoopbackListener listener;
    ASSERT_TRUE(listener.isOpen());
    PlayerNetworkSettings settings;
    HttpStream http(settings);
    ASSERT_TRUE(http.open("127.0.0.1", listener.port(), false));
    TcpSocket server;
    server.adopt(acceptOn(listener.descriptor()));
    http.setHeaderText("host: elsewhere\nX-Kept: yes\nCONTENT-LENGTH: 99\nconnection: keep-alive\nContent-type: a/b\n");
    ASSERT_TRUE(http.prepareRequest("/page", "text/plain", 0, "GET"));
    ASSERT_TRUE(http.appendBody(nullptr, 0));

    const std::string head = lowered(receivedHead(server));
    auto count = [&head](const std::string& field) {
        std::size_t found = 0;
        for (std::size_t at = head.find("\r\n" + field + ":"); at != std::string::npos;
             at = head.find("\r\n" + field + ":", at + 1)) {
            ++found;
        }
        return found;
    };
    for (const char* field : {"host", "content-length", "connection", "content-type"}) EXPECT_EQ(count(field), 1u) << field;
    EXPECT_NE(head.find("\r\ncontent-length: 0\r\n"), std::string::npos) << head;
    EXPECT_NE(head.find("\r\ncontent-type: text/plain\r\n"), std::string::npos) << head;
    EXPECT_NE(head.find("\r\nx-kept: yes\r\n"), std::string::npos) << head;
    EXPECT_EQ(head.find("elsewhere"), std::string::npos) << head;
}

}  // namespace
}  // namespace platform
