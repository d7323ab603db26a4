// Checking that a downloaded file comes from the maker: a detached Ed25519
// signature (64 raw bytes in the file NAME.sig beside NAME) over the whole
// file, checked against the maker's public key.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using TPublicKey = std::array<unsigned char, 32>;

// The maker's release key, built into the program.
const TPublicKey& ReleasePublicKey();

// The key this build checks against: the release key, or in a test build the
// key named by the environment (see RefitterKey.cpp).
TPublicKey RefitterPublicKey();

// 64 hex digits to a key; nothing for any other text.
std::optional<TPublicKey> PublicKeyFromHex(std::string_view hex);

// True when signature is a valid detached Ed25519 signature of message by key.
bool VerifyDetached(const std::vector<unsigned char>& message, const std::vector<unsigned char>& signature,
                    const TPublicKey& key);
