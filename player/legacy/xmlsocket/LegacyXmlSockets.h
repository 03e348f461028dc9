#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/PlayerNetworkSettings.h"
#include "player/legacy/ScriptAtom.h"

namespace lumio {

class LegacyRuntime;
class LegacyXmlSocket;
class ScriptObject;
struct XmlSocketPeer;

// The XML sockets of a runtime's legacy objects: each XMLSocket object that connected has a peer record
// (its native data) with its socket, the pending authorisation of its host and port, and while a
// connect is under way its deadline. Everything runs on the player thread: the sockets report only
// when service() services them.
//
// Object states, by kind: 40 while its host and port are authorised; 1 (XMLSocket) from then on, with
// or without a socket.
class LegacyXmlSockets {
public:
    static constexpr int32_t kDefaultTimeoutMillis = 20000;
    static constexpr int32_t kShortestTimeoutMillis = 250;
    static constexpr int32_t kLongestTimeoutMillis = 600000;

    explicit LegacyXmlSockets(LegacyRuntime& runtime);
    // Closes every socket and forgets every pending authorisation; no event follows.
    ~LegacyXmlSockets();
    LegacyXmlSockets(const LegacyXmlSockets&) = delete;
    LegacyXmlSockets& operator=(const LegacyXmlSockets&) = delete;

    // XMLSocket.connect(host, port): false for a port outside 0 to 65535, a host text that names more
    // than a host (a port, a path, user information), a receiver that is neither an
    // XMLSocket nor a plain object (one being authorised is neither), a receiver without an origin URL,
    // and a host the URL rules refuse; no event follows then. Otherwise the authorisation starts and
    // "onConnect" follows with the outcome, by the connect deadline at the latest.
    bool connect(ScriptObject& object, const ScriptAtom* args, int32_t argc);
    // XMLSocket.send(values...): each value's text, then one zero byte, written once connected.
    void send(ScriptObject& object, const ScriptAtom* args, int32_t argc);
    // XMLSocket.close(): the socket closes without "onClose".
    void close(ScriptObject& object);

    // The network phase of a frame: services every socket (connect results, sending, received messages,
    // closes by the peer), reports the failed connects due, walks the connect deadlines, then deletes the
    // sockets let go of whose I/O thread is idle.
    void service();

    [[nodiscard]] LegacyRuntime& runtime() const { return runtime_; }
    [[nodiscard]] const platform::PlayerNetworkSettings& networkSettings() const { return network_; }
    [[nodiscard]] std::size_t socketCount() const { return sockets_.size(); }
    // The deadline on the player's clock of the object's connect under way, if one is.
    [[nodiscard]] std::optional<int32_t> connectDeadline(const ScriptObject& object) const;

    // ---- What the sockets and peers report --------------------------------------------------------------

    // A connect ended (the socket's report).
    void connectFinished(LegacyXmlSocket& socket, bool connected);
    // Calls the object's handler of that name with the arguments, as a player event through the call
    // entry; a missing handler is no error.
    void callHandler(ScriptObject& object, const char* name, const ScriptAtom* args, int32_t argc);
    // The object's peer record went (the object was collected).
    void peerGone(XmlSocketPeer& peer);

private:
    // Hands "xmlsocket://host:port" to the socket policy check (the object is kind 40 meanwhile); a
    // host outside the platform's list fails at once.
    void authorize(XmlSocketPeer& peer);
    void authorizationFinished(XmlSocketPeer& peer, bool allowed);
    void startSocket(XmlSocketPeer& peer);
    // The socket stops reporting and is closed; it stays parked until its I/O thread is idle (a host
    // lookup cannot be cut short), so that letting it go never waits for that thread.
    void retireSocket(XmlSocketPeer& peer);
    void freeIdleSockets();
    // A failed attempt of a connect under way. The first one only marks the connect; from the second
    // on, the failure is reported by the next service, never from inside connect or close (a handler
    // that connects again would nest without end). The deadline reports a connect that failed once.
    void reportFailure(XmlSocketPeer& peer);
    void deliverFailures();
    // The outcome of a connect under way: the record ends and "onConnect" is called.
    void reportConnect(XmlSocketPeer& peer, bool success);
    void walkDeadlines();

    LegacyRuntime& runtime_;
    platform::PlayerNetworkSettings network_;
    std::vector<std::unique_ptr<LegacyXmlSocket>> sockets_;
    // Sockets let go of, until their I/O thread is idle.
    std::vector<std::unique_ptr<LegacyXmlSocket>> retired_;
    // The peers whose connect failed a second time, in the order of the failures.
    std::vector<XmlSocketPeer*> failures_;
    // The peers with a connect under way, in the order they connected.
    std::vector<XmlSocketPeer*> connecting_;
    // Every peer record there is, so that the list's end can detach them.
    std::vector<XmlSocketPeer*> peers_;
};

}  // namespace lumio
