// The twin of containers_bench.ls over libstdc++: a std::pmr::forward_list whose nodes come from a
// pool, a std::multiset and a std::unordered_set, with the same seeded steps; prints each kernel's
// name, milliseconds and checksum.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <forward_list>
#include <memory_resource>
#include <set>
#include <unordered_set>

namespace {

// The minimal standard generator, as the script's.
struct Random {
    uint64_t seed = 1;
    // Returns a value from 0 to bound - 1, so bound must be positive. From seed 1, next(3) stores
    // 16807 and returns 1. The 64-bit product cannot overflow, as the seed stays below 2^31.
    int next(int bound) {
        seed = seed * 16807 % 2147483647;
        return static_cast<int>(seed % static_cast<uint64_t>(bound));
    }
};

double lists(Random& random, int steps) {
    std::pmr::unsynchronized_pool_resource pool;
    std::pmr::forward_list<const void*> list(&pool);
    int length = 0;
    double sum = 0;
    static const int element = 0;
    for (int i = 0; i < steps; ++i) {
        // An empty list pushes without drawing, so the number of draws depends on the list's
        // length; swapping the two tests would shift every later draw.
        if (length == 0 || random.next(3) != 0) {
            list.push_front(&element);
            ++length;
        } else {
            list.pop_front();
            --length;
        }
        sum += length;
    }
    return sum;
}

double sets(Random& random, int steps) {
    std::multiset<int> set;
    double sum = 0;
    for (int i = 0; i < steps; ++i) {
        if (set.empty() || random.next(2) == 0) {
            set.insert(random.next(100000));
        } else {
            sum += *set.begin();
            // Erasing by iterator removes one element; erasing by value would drop all its
            // duplicates too.
            set.erase(set.begin());
        }
    }
    return sum;
}

double pairs(Random& random, int steps) {
    std::unordered_set<uint64_t> table;
    double held = 0;
    for (int i = 0; i < steps; ++i) {
        // Separate statements fix the order of the two draws. The first fills the key's high half:
        // 1 and 2 give 4294967298, while 2 and 1 give another key.
        const uint64_t a = static_cast<uint32_t>(random.next(1000));
        const uint64_t b = static_cast<uint32_t>(random.next(1000));
        if (table.insert(a << 32 | b).second) ++held;
    }
    return held;
}

}  // namespace

int main() {
    // The kernels share this generator, so reordering them or changing a step count alters the
    // checksums of those after.
    Random random;
    struct Kernel {
        const char* name;
        double (*run)(Random&, int);
        int steps;
    };
    const Kernel kernels[] = {{"list", lists, 400000}, {"set", sets, 300000}, {"pairhash", pairs, 300000}};
    for (const Kernel& kernel : kernels) {
        const auto start = std::chrono::steady_clock::now();
        // The time includes freeing the container, which is local to the kernel.
        const double checksum = kernel.run(random, kernel.steps);
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        std::printf("%s %lld %.0f\n", kernel.name, static_cast<long long>(ms.count()), checksum);
    }
    return 0;
}
