// Checking that a downloaded file comes from the maker: a detached Ed25519
// signature (64 raw bytes in the file NAME.sig beside NAME) over the whole
// file, checked against the maker's public key.
#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using TPublicKey = std::array<unsigned char, 32>;

// The maker's key, given to the build as REFITTER_MAKER_PUBLIC_KEY; nothing
// when the build was given none, and then no download counts as signed.
std::optional<TPublicKey> MakerPublicKey();

// The key this build checks against: the maker's key, or in a test build the
// key named by the environment (see RefitterKey.cpp).
std::optional<TPublicKey> RefitterPublicKey();
// The pauses of this build's runs (see TRefitterSettings::Pause).
std::chrono::milliseconds RefitterPause();
// At the end of a test build's run: the programs it started again, one a
// line, into the file named by REFITTER_TEST_RESTART_RECORD (see
// RefitterKey.cpp). The release build records nothing.
void RecordRestarts(const std::vector<std::string>& programs);

// 64 hex digits to a key; nothing for any other text.
std::optional<TPublicKey> PublicKeyFromHex(std::string_view hex);

// True when signature is a valid detached Ed25519 signature of message by key.
bool VerifyDetached(std::string_view message, std::string_view signature, const TPublicKey& key);
