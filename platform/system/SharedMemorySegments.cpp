#include "platform/system/SharedMemorySegments.h"

#include "platform/gc/GCHeap.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace platform {

namespace {

// The header in front of every area, shared by all processes that map the segment.
struct SegmentHeader {
    int32_t attachCount;
    int32_t areaSize;
    int32_t reserved[2];
};
static_assert(sizeof(SegmentHeader) == 16);

std::string objectName(int32_t key) { return sharedMemoryObjectPrefix() + std::to_string(static_cast<uint32_t>(key)); }

class Segment {
public:
    Segment(int32_t id, int32_t key, void* mapping, size_t mappedBytes)
        : id_(id), key_(key), mapping_(mapping), mappedBytes_(mappedBytes) {}
    ~Segment() { munmap(mapping_, mappedBytes_); }
    Segment(const Segment&) = delete;
    Segment& operator=(const Segment&) = delete;

    [[nodiscard]] int32_t id() const { return id_; }
    [[nodiscard]] int32_t key() const { return key_; }
    [[nodiscard]] void* area() const { return static_cast<uint8_t*>(mapping_) + sizeof(SegmentHeader); }
    [[nodiscard]] std::atomic_ref<int32_t> attachCount() const {
        return std::atomic_ref<int32_t>(static_cast<SegmentHeader*>(mapping_)->attachCount);
    }
    // Attachments made by this process, which keep the mapping alive after a removal.
    int32_t localAttachments = 0;
    bool removed = false;

private:
    int32_t id_;
    int32_t key_;
    void* mapping_;
    size_t mappedBytes_;
};

// The process's segments, by key, by id and by area address.
struct Registry {
    std::mutex lock;
    std::map<int32_t, std::shared_ptr<Segment>> byKey;
    std::map<int32_t, std::shared_ptr<Segment>> byId;
    std::map<const void*, std::shared_ptr<Segment>> byArea;
    int32_t nextId = 1;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

std::shared_ptr<Segment> findById(Registry& r, int32_t id) {
    auto found = r.byId.find(id);
    return found == r.byId.end() ? nullptr : found->second;
}

// Opens or creates the system object of the key and maps it; null when the system refuses or the object
// is smaller than asked.
void* mapObject(int32_t key, int32_t size, mode_t permissions, size_t& mappedBytes) {
    const std::string name = objectName(key);
    const int descriptor = shm_open(name.c_str(), O_RDWR | O_CREAT, permissions);
    if (descriptor < 0) return nullptr;
    mappedBytes = sizeof(SegmentHeader) + static_cast<size_t>(size);
    struct stat status {};
    bool usable = fstat(descriptor, &status) == 0;
    // A new object is empty: give it its size (the system fills it with zeros).
    if (usable && status.st_size == 0) usable = ftruncate(descriptor, static_cast<off_t>(mappedBytes)) == 0;
    if (usable && status.st_size != 0) usable = static_cast<size_t>(status.st_size) >= mappedBytes;
    void* mapping = usable ? mmap(nullptr, mappedBytes, PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0) : MAP_FAILED;
    close(descriptor);
    if (mapping == MAP_FAILED) return nullptr;
    static_cast<SegmentHeader*>(mapping)->areaSize = size;
    return mapping;
}

// Takes the segment out of the registry. Its mapping stays while this process still has it attached, so
// that no attached area goes away under its users; the system object goes when nobody is attached.
void removeSegment(Registry& r, const std::shared_ptr<Segment>& segment) {
    r.byKey.erase(segment->key());
    r.byId.erase(segment->id());
    segment->removed = true;
    if (segment->localAttachments <= 0) r.byArea.erase(segment->area());
    if (segment->attachCount().load() <= 0) shm_unlink(objectName(segment->key()).c_str());
}

}  // namespace

const char* sharedMemoryObjectPrefix() { return "/lumio-segment-"; }

int32_t sharedMemoryGet(int32_t key, int32_t size, mode_t permissions) {
    if (size < 0) pelgc::GCHeap::abortObjectTooLarge();
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    if (auto found = r.byKey.find(key); found != r.byKey.end()) return found->second->id();
    size_t mappedBytes = 0;
    void* mapping = mapObject(key, size, permissions, mappedBytes);
    if (!mapping) return -1;
    auto segment = std::make_shared<Segment>(r.nextId++, key, mapping, mappedBytes);
    r.byKey[key] = segment;
    r.byId[segment->id()] = segment;
    r.byArea[segment->area()] = segment;
    return segment->id();
}

void* sharedMemoryAttach(int32_t id) {
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    std::shared_ptr<Segment> segment = findById(r, id);
    if (!segment) return nullptr;
    segment->attachCount().fetch_add(1);
    ++segment->localAttachments;
    return segment->area();
}

int32_t sharedMemoryDetach(void* area) {
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    auto found = r.byArea.find(area);
    if (found == r.byArea.end()) return -1;
    std::shared_ptr<Segment> segment = found->second;
    segment->attachCount().fetch_sub(1);
    --segment->localAttachments;
    // A removed segment is unmapped once this process has detached it everywhere.
    if (segment->removed && segment->localAttachments <= 0) r.byArea.erase(found);
    return 0;
}

int32_t sharedMemoryControl(int32_t id, SharedMemoryCommand command, SharedMemoryStatus* status) {
    if (command == SharedMemoryCommand::kSet) return -1;
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    std::shared_ptr<Segment> segment = findById(r, id);
    if (!segment) return -1;
    if (command == SharedMemoryCommand::kStatus) {
        if (!status) return -1;
        std::memset(status, 0, sizeof *status);
        status->words[10] = segment->attachCount().load();
        return 0;
    }
    removeSegment(r, segment);
    return 0;
}

bool sharedMemoryGetOrCreate(int32_t& idCell, int32_t key, int32_t size, bool& existed, mode_t permissions) {
    const int32_t id = sharedMemoryGet(key, size, permissions);
    if (id == -1) return false;
    SharedMemoryStatus status;
    existed = sharedMemoryControl(id, SharedMemoryCommand::kStatus, &status) == 0 && status.attachCount() != 0;
    idCell = id;
    return true;
}

void sharedMemoryRelease(int32_t& idCell) {
    SharedMemoryStatus status;
    if (sharedMemoryControl(idCell, SharedMemoryCommand::kStatus, &status) == 0 && status.attachCount() == 0) {
        (void)sharedMemoryControl(idCell, SharedMemoryCommand::kRemove, nullptr);
    }
    idCell = 0;
}

}  // namespace platform
