/*
 * Resolves the functions of libxlsxwriter at run time into one table of pointers. The first
 * instance() call loads the library, and the outcome, good or bad, is kept, so later calls give
 * the same table or the same error without another try. A non-empty error marks the failure; the
 * table may then be partly filled and is not handed out.
 */
#include "core/xlsx/xlsxwriterlibrary.h"

#include <dlfcn.h>

namespace {

#if defined(__SANITIZE_ADDRESS__)
#define EZH_NO_DEEPBIND 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define EZH_NO_DEEPBIND 1
#endif
#endif

struct Loaded
{
    XlsxWriterLibrary functions;
    QString error;
};

Loaded load()
{
    Loaded loaded;
#ifdef EZH_NO_DEEPBIND
    // The sanitizer runtime refuses RTLD_DEEPBIND, and without it the zip
    // calls would reach QuaZip.
    loaded.error = QStringLiteral("экспорт в Excel недоступен в этой сборке (сборка с санитайзером)");
#else
    // RTLD_NOW makes an unresolved symbol fail here and not in the middle of an export. The handle
    // is not closed after a success, because the pointers lead into the loaded library.
    void *handle = dlopen(EZH_XLSXWRITER_SONAME, RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
    if (!handle) {
        loaded.error = QStringLiteral("экспорт в Excel недоступен: %1").arg(QString::fromLocal8Bit(dlerror()));
        return loaded;
    }
// decltype takes each pointer's type from the library's own header, and the return leaves load()
// at the first name that is not found.
#define EZH_XLSXWRITER_RESOLVE(name)                                                                                   \
    loaded.functions.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name));                                 \
    if (!loaded.functions.name) {                                                                                      \
        loaded.error = QStringLiteral("экспорт в Excel недоступен: в %1 нет %2")                                       \
                               .arg(QString::fromLatin1(EZH_XLSXWRITER_SONAME), QString::fromLatin1(#name));           \
        return loaded;                                                                                                 \
    }
    EZH_XLSXWRITER_FUNCTIONS(EZH_XLSXWRITER_RESOLVE)
#undef EZH_XLSXWRITER_RESOLVE
#endif
    return loaded;
}

} // namespace

const XlsxWriterLibrary *XlsxWriterLibrary::instance(QString *error)
{
    // A local static is initialised once even when several threads arrive together.
    static const Loaded loaded = load();
    if (!loaded.error.isEmpty()) {
        *error = loaded.error;
        return nullptr;
    }
    return &loaded.functions;
}
