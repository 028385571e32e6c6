#pragma once
// JSON from outside (settings files, registry answers) decoded with a bound
// on nesting: a deep document fails with an error instead of exhausting the
// stack when it is built, copied or destroyed.

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string_view>

namespace BoundedJson {

inline constexpr int kMaxDepth = 64;

class DepthError : public std::runtime_error {
public:
    explicit DepthError(int maxDepth);
};

// Throws nlohmann::json::exception for text that does not decode and
// DepthError for arrays and objects nested more than maxDepth levels.
nlohmann::json parse(std::string_view text, int maxDepth = kMaxDepth);

} // namespace BoundedJson
