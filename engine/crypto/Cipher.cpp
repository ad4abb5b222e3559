#include "engine/crypto/Cipher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cstddef>
#include <memory>

namespace engine::crypto {
namespace {

constexpr std::size_t kKeyBytes = 32;
constexpr std::size_t kBlockBytes = 16;
// OpenSSL's block functions take int lengths: work in pieces well below INT_MAX.
constexpr std::size_t kChunk =
    std::size_t{3} * 4 * (std::size_t{1} << 18);  // a multiple of 3 and of 4 (and of 16)

const unsigned char* Bytes(std::string_view s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

bool IsBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using Ctx = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

// One AES-256-ECB pass with PKCS#7 padding; empty on any OpenSSL failure (which, when
// decrypting, includes bad padding).
std::optional<std::string> Run(bool encrypt, std::string_view key, std::string_view in) {
    if (key.size() != kKeyBytes) return std::nullopt;
    Ctx ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return std::nullopt;
    if (EVP_CipherInit_ex2(ctx.get(), EVP_aes_256_ecb(), Bytes(key), nullptr, encrypt ? 1 : 0,
                           nullptr) != 1) {
        return std::nullopt;
    }
    std::string out(in.size() + kBlockBytes, '\0');
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    std::size_t written = 0;
    for (std::size_t pos = 0; pos < in.size(); pos += kChunk) {
        const std::size_t n = std::min(kChunk, in.size() - pos);
        int len = 0;
        if (EVP_CipherUpdate(ctx.get(), dst + written, &len, Bytes(in) + pos,
                             static_cast<int>(n)) != 1) {
            OPENSSL_cleanse(out.data(), out.size());
            return std::nullopt;
        }
        written += static_cast<std::size_t>(len);
    }
    int len = 0;
    if (EVP_CipherFinal_ex(ctx.get(), dst + written, &len) != 1) {
        OPENSSL_cleanse(out.data(), out.size());
        return std::nullopt;
    }
    written += static_cast<std::size_t>(len);
    out.resize(written);
    return out;
}

}  // namespace

std::string Base64Encode(std::string_view bytes) {
    std::string out;
    out.resize((bytes.size() + 2) / 3 * 4 + 1);  // EVP_EncodeBlock also writes a NUL
    std::size_t written = 0;
    for (std::size_t pos = 0; pos < bytes.size(); pos += kChunk) {
        const std::size_t n = std::min(kChunk, bytes.size() - pos);
        written += static_cast<std::size_t>(
            EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()) + written,
                            Bytes(bytes) + pos, static_cast<int>(n)));
    }
    out.resize(written);
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    // EVP_DecodeBlock skips surrounding white space and accepts some malformed input, so
    // the text is checked here first: whole quads of the standard alphabet, with at most
    // two '=' and only at the very end.
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t pad = 0;
    while (pad < 2 && pad < text.size() && text[text.size() - 1 - pad] == '=')
        ++pad;
    const std::string_view body = text.substr(0, text.size() - pad);
    if (!std::all_of(body.begin(), body.end(), IsBase64Char)) return std::nullopt;

    std::string out(text.size() / 4 * 3, '\0');
    std::size_t written = 0;
    for (std::size_t pos = 0; pos < text.size(); pos += kChunk) {
        const std::size_t n = std::min(kChunk, text.size() - pos);
        const int len = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()) + written,
                                        Bytes(text) + pos, static_cast<int>(n));
        if (len < 0) return std::nullopt;
        written += static_cast<std::size_t>(len);
    }
    // EVP_DecodeBlock counts each '=' as a zero byte of output.
    out.resize(written - pad);
    return out;
}

std::optional<std::string> AesEcbEncrypt(std::string_view key, std::string_view plain) {
    return Run(true, key, plain);
}

std::optional<std::string> AesEcbDecrypt(std::string_view key, std::string_view cipher) {
    if (cipher.empty() || cipher.size() % kBlockBytes != 0) return std::nullopt;
    return Run(false, key, cipher);
}

std::optional<std::string> EncryptToBase64(std::string_view key, std::string_view plain) {
    std::optional<std::string> cipher = AesEcbEncrypt(key, plain);
    if (!cipher) return std::nullopt;
    return Base64Encode(*cipher);
}

std::optional<std::string> DecryptFromBase64(std::string_view key, std::string_view text) {
    std::optional<std::string> cipher = Base64Decode(text);
    if (!cipher) return std::nullopt;
    return AesEcbDecrypt(key, *cipher);
}

}  // namespace engine::crypto
