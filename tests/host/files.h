#pragma once
// Whole-file reads and writes for the store tests, which plant and inspect raw bytes.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace files {

inline std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace files
