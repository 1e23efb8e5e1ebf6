/*
 * Opens a help file with chmlib, lists every object, resolves each one again and reads it in 64
 * KiB pieces, then looks up and reads three named objects. The bytes read are thrown away; only a
 * failed chm_open gives false.
 */
#include "help_check/ReadEverything.h"

#include "facts/HelpCheckContract.h"

#include <algorithm>
#include <chm_lib.h>

namespace {

int readWholeObject(chmFile* handle, chmUnitInfo* unit, void* /*context*/)
{
    // chmlib's own lookup walks the directory's index, which the listing does not.
    chmUnitInfo again{};
    chm_resolve_object(handle, unit->path, &again);
    // Objects longer than LargestObject are skipped unread, as the help window skips them.
    if (unit->length > facts::helpcheck::LargestObject)
        return CHM_ENUMERATOR_CONTINUE;
    unsigned char buffer[64 * 1024];
    for (LONGUINT64 at = 0; at < unit->length; at += sizeof buffer) {
        const auto wanted =
            static_cast<LONGINT64>(std::min<LONGUINT64>(sizeof buffer, unit->length - at));
        // A short or failed read ends this object only; the listing goes on with the next.
        if (chm_retrieve_object(handle, unit, buffer, at, wanted) != wanted)
            break;
    }
    return CHM_ENUMERATOR_CONTINUE;
}

} // namespace

bool chmlibReadsEverything(const char* path)
{
    chmFile* handle = chm_open(path);
    if (!handle)
        return false;
    chm_enumerate(handle, CHM_ENUMERATE_ALL, readWholeObject, nullptr);
    // These are resolved by name as well, the way the help window first reads them.
    for (const char* name : {"/#SYSTEM", "/#IVB", "/#STRINGS"}) {
        chmUnitInfo unit{};
        if (chm_resolve_object(handle, name, &unit) == CHM_RESOLVE_SUCCESS)
            readWholeObject(handle, &unit, nullptr);
    }
    chm_close(handle);
    return true;
}
