// Parse and resolve of 100,000 URLs: the engine's URL records against liburiparser on the same list,
// one run each. Parsing is one UrlResolution (joining, host canonicalisation and parsing) per text
// against uriParseSingleUriA; resolving is a relative text joined to its base and written back as text
// (UrlResolution with a base against uriAddBaseUriA and uriToStringA).
#include <benchmark/benchmark.h>
#include <uriparser/Uri.h>

#include <random>
#include <string>
#include <vector>

#include "net/url/UrlResolution.h"

namespace {

// Times parsing and resolving over one generated list of URLs, with the engine's resolver and with
// uriparser. The list is built once, on first use and outside the timed loops, and is only read
// afterwards. Each benchmark walks the whole list per iteration and counts one item per URL, so
// the rates compare directly. The resolving pair parses the base again for each entry on both
// sides, so that cost is part of both figures.
constexpr std::size_t kUrlCount = 100'000;

// Absolute URLs and, for each, a relative text to join to it.
struct UrlList {
    // Both vectors have the same length, and entry i of one belongs to entry i of the other.
    std::vector<std::string> absolute;
    std::vector<std::string> relative;
};

const UrlList& urlList() {
    static const UrlList list = [] {
        UrlList urls;
        // A fixed seed, so repeated runs of one build time the same list.
        std::mt19937 random(62);
        static const char* const kSchemes[] = {"http", "https", "ftp"};
        static const char* const kHosts[] = {"site.lan", "cdn.example.lan", "user:pw@media.lan:8443", "10.1.2.3",
                                             "[2001:db8::7]"};
        static const char* const kRelative[] = {"img/a.png", "../up/b.lmv", "/root/c.txt", "d.json?v=2", "../../e/f",
                                                "//other.lan/g"};
        for (std::size_t i = 0; i < kUrlCount; ++i) {
            std::string url = std::string(kSchemes[random() % 3]) + "://" + kHosts[random() % 5];
            // One to five directories. The index in the file name below keeps the URLs distinct,
            // and about a third of them get a query.
            const int depth = 1 + static_cast<int>(random() % 5);
            for (int d = 0; d < depth; ++d) url += "/dir" + std::to_string(random() % 100);
            url += "/file" + std::to_string(i) + ".lmv";
            if (random() % 3 == 0) url += "?q=" + std::to_string(random() % 1000) + "&x=y";
            urls.absolute.push_back(url);
            urls.relative.emplace_back(kRelative[random() % 6]);
        }
        return urls;
    }();
    return list;
}

void BM_UrlParse_Engine(benchmark::State& state) {
    const UrlList& urls = urlList();
    for (auto _ : state) {
        for (const std::string& text : urls.absolute) {
            const lumio::UrlResolution url(text);
            benchmark::DoNotOptimize(url.kind);
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kUrlCount));
}
// One iteration is enough, as it already covers the whole list.
BENCHMARK(BM_UrlParse_Engine)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_UrlParse_Uriparser(benchmark::State& state) {
    const UrlList& urls = urlList();
    for (auto _ : state) {
        for (const std::string& text : urls.absolute) {
            UriUriA uri;
            const char* error = nullptr;
            benchmark::DoNotOptimize(uriParseSingleUriA(&uri, text.c_str(), &error));
            uriFreeUriMembersA(&uri);
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kUrlCount));
}
BENCHMARK(BM_UrlParse_Uriparser)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_UrlResolve_Engine(benchmark::State& state) {
    const UrlList& urls = urlList();
    for (auto _ : state) {
        for (std::size_t i = 0; i < kUrlCount; ++i) {
            const lumio::UrlResolution base(urls.absolute[i]);
            // Takes the base by pointer, so the base is a named object that outlives this call.
            const lumio::UrlResolution joined(urls.relative[i], &base, true);
            benchmark::DoNotOptimize(joined.url.length());
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kUrlCount));
}
BENCHMARK(BM_UrlResolve_Engine)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_UrlResolve_Uriparser(benchmark::State& state) {
    const UrlList& urls = urlList();
    for (auto _ : state) {
        for (std::size_t i = 0; i < kUrlCount; ++i) {
            UriUriA base;
            UriUriA relative;
            UriUriA joined;
            const char* error = nullptr;
            // The parsed records point into the source text instead of copying it; the strings in
            // the list outlive them.
            uriParseSingleUriA(&base, urls.absolute[i].c_str(), &error);
            uriParseSingleUriA(&relative, urls.relative[i].c_str(), &error);
            if (uriAddBaseUriA(&joined, &relative, &base) == URI_SUCCESS) {
                int chars = 0;
                // The count leaves out the terminating zero, hence the extra character in the
                // buffer and in the limit passed below: a text of 30 characters needs 31.
                uriToStringCharsRequiredA(&joined, &chars);
                std::string text(static_cast<std::size_t>(chars) + 1, '\0');
                uriToStringA(text.data(), &joined, chars + 1, nullptr);
                benchmark::DoNotOptimize(text.data());
                // Freed only when the join succeeded, and before the two records it was made from,
                // whose text it may still refer to.
                uriFreeUriMembersA(&joined);
            }
            uriFreeUriMembersA(&relative);
            uriFreeUriMembersA(&base);
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kUrlCount));
}
BENCHMARK(BM_UrlResolve_Uriparser)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
