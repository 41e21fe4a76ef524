// Preloaded into the real program: once the program has made its QApplication and begun to set
// it up (its first call of QFont::insertSubstitution), the n-th allocation with operator new
// that the program's own code makes throws std::bad_alloc, once. Allocations of the libraries'
// code never fail, as they are not written to meet it. n comes from the environment's
// FAIL_ALLOCATION_AFTER_START.
#include <QFont>
#include <QString>

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Allocations of the program's own left until the one that fails; negative until armed, and
// after it failed.
std::atomic<long> allocationsLeft{-1};
// Where the program's own code is loaded.
void* programBase = nullptr;

void* LoadedAt(void* address) {
    Dl_info info;
    return dladdr(address, &info) != 0 ? info.dli_fbase : nullptr;
}

} // namespace

void QFont::insertSubstitution(const QString& family, const QString& substitute) {
    using Real = void (*)(const QString&, const QString&);
    static const auto real =
        reinterpret_cast<Real>(dlsym(RTLD_NEXT, "_ZN5QFont18insertSubstitutionERK7QStringS2_"));
    real(family, substitute);
    const char* n = std::getenv("FAIL_ALLOCATION_AFTER_START");
    if (n != nullptr && programBase == nullptr) {
        programBase = LoadedAt(__builtin_return_address(0));
        allocationsLeft = std::atol(n);
    }
}

void* operator new(std::size_t size) {
    if (allocationsLeft.load(std::memory_order_relaxed) >= 0 &&
        LoadedAt(__builtin_return_address(0)) == programBase && allocationsLeft-- == 0)
        throw std::bad_alloc();
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
