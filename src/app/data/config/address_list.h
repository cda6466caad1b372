#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvio::data {

// The address without any trailing "/".
std::string withoutTrailingSlashes(std::string_view address);

// Appends the address unless the same text is already in the list (first appearance wins).
void appendUnique(std::vector<std::string>& list, std::string address);

// True for an absolute http or https address with a host (scheme compared case-blind). Every
// address that reaches us from an operator answer must pass this before anything opens it.
bool isHttpAddress(std::string_view address);

}  // namespace tarvio::data
