// Ed25519 signature check with libsodium.
#include "RefitterSignature.h"

#include <sodium.h>

namespace {

// The public half of the maker's release key (made with
// `openssl genpkey -algorithm ed25519`; the raw key is the last 32 bytes of
// `openssl pkey -pubout -outform DER`). Files are signed with
// `openssl pkeyutl -sign -rawin -inkey KEY.pem -in FILE -out FILE.sig`.
constexpr TPublicKey kReleaseKey = {
    0x23, 0x8f, 0xde, 0x61, 0xfc, 0xc7, 0x11, 0xd3, 0xce, 0xd2, 0xbe, 0x7b, 0x15, 0xf4, 0x2f, 0x7b,
    0xc5, 0xcc, 0x3b, 0xf2, 0xae, 0x46, 0x80, 0x48, 0x42, 0x4c, 0x89, 0xb0, 0xe2, 0xa1, 0x31, 0xad,
};

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

const TPublicKey& ReleasePublicKey() { return kReleaseKey; }

std::optional<TPublicKey> PublicKeyFromHex(std::string_view hex)
{
    TPublicKey key{};
    if (hex.size() != key.size() * 2)
        return std::nullopt;
    for (std::size_t i = 0; i < key.size(); ++i) {
        const int high = HexValue(hex[2 * i]);
        const int low = HexValue(hex[2 * i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        key[i] = static_cast<unsigned char>(high * 16 + low);
    }
    return key;
}

bool VerifyDetached(const std::vector<unsigned char>& message, const std::vector<unsigned char>& signature,
                    const TPublicKey& key)
{
    if (sodium_init() < 0 || signature.size() != crypto_sign_BYTES)
        return false;
    return crypto_sign_verify_detached(signature.data(), message.data(), message.size(), key.data()) == 0;
}
