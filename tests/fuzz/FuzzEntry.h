// The fuzz targets of a build without libFuzzer, linked into one input runner: each target's entry
// point is compiled under its own name (lumio_fuzz_entry_TARGET), and a table the build generates
// from the list of targets names them all (FuzzEntries.cpp in the build folder).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

struct FuzzEntry {
    std::string_view name;
    int (*run)(const uint8_t* data, std::size_t size);
};

// Every target of the build, in the order they are declared.
std::span<const FuzzEntry> fuzzEntries();
