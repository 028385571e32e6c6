/*
 * Loads libcurl.so.4 at run time with dlopen and binds the curl functions it uses into one static
 * Functions table on first use. Each wrapper here calls through that table. When the library or
 * any symbol is missing, the wrapper returns a failure code or null instead, and nothing is
 * called. The cleanup and free wrappers do nothing in that case or when given null.
 */
#include "pkg_core/src/utils/curl_library.h"

#include <dlfcn.h>

namespace CurlLibrary {

namespace {

template <typename F>
bool bind(void* library, const char* name, F& slot) {
    // Converting the void* from dlsym to a function pointer relies on the platform allowing it, as
    // POSIX does for dlsym.
    slot = reinterpret_cast<F>(dlsym(library, name));
    return slot != nullptr;
}

const Functions* load() {
    // RTLD_NOW resolves the library's symbols at load, so a broken library fails here rather than
    // in the middle of a call; RTLD_LOCAL keeps its symbols out of later lookups.
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!library) return nullptr;
    // Static, so the returned pointer outlives this call; load runs only once, through
    // functions().
    static Functions f{};
    // && stops at the first missing symbol, and the table is then rejected as a whole, so callers
    // never get a partly filled table.
    const bool ok = bind(library, "curl_global_init", f.global_init) && bind(library, "curl_easy_init", f.easy_init) &&
                    bind(library, "curl_easy_setopt", f.easy_setopt) &&
                    bind(library, "curl_easy_getinfo", f.easy_getinfo) &&
                    bind(library, "curl_easy_perform", f.easy_perform) &&
                    bind(library, "curl_easy_cleanup", f.easy_cleanup) &&
                    bind(library, "curl_easy_strerror", f.easy_strerror) &&
                    bind(library, "curl_slist_append", f.slist_append) &&
                    bind(library, "curl_slist_free_all", f.slist_free_all) &&
                    bind(library, "curl_mime_init", f.mime_init) && bind(library, "curl_mime_free", f.mime_free) &&
                    bind(library, "curl_mime_addpart", f.mime_addpart) &&
                    bind(library, "curl_mime_data", f.mime_data) && bind(library, "curl_mime_type", f.mime_type) &&
                    bind(library, "curl_mime_encoder", f.mime_encoder) &&
                    bind(library, "curl_mime_filename", f.mime_filename) &&
                    bind(library, "curl_mime_headers", f.mime_headers) &&
                    bind(library, "curl_mime_subparts", f.mime_subparts) &&
                    bind(library, "curl_multi_init", f.multi_init) &&
                    bind(library, "curl_multi_setopt", f.multi_setopt) &&
                    bind(library, "curl_multi_add_handle", f.multi_add_handle) &&
                    bind(library, "curl_multi_remove_handle", f.multi_remove_handle) &&
                    bind(library, "curl_multi_socket_action", f.multi_socket_action) &&
                    bind(library, "curl_multi_info_read", f.multi_info_read) &&
                    bind(library, "curl_multi_cleanup", f.multi_cleanup);
    // Kept loaded for the process's life: handles may outlive any one user.
    return ok ? &f : nullptr;
}

} // namespace

const Functions* functions() {
    // A function-local static is initialised once and thread-safely, so concurrent first calls
    // load a single time; a failed load is remembered and never retried.
    static const Functions* const loaded = load();
    return loaded;
}

namespace {

// The loaded function's answer, or the fallback when libcurl is not there.
template <auto member, typename R, typename... A>
R call(R fallback, A... args) {
    // member points at a field of Functions that holds a function pointer, and f->*member reads
    // it. R is taken from fallback, which is why the call sites cast nullptr to the exact pointer
    // type.
    const Functions* f = functions();
    return f ? (f->*member)(args...) : fallback;
}

// Every easy and mime call made without the library returns this code.
constexpr CURLcode kNoLibrary = CURLE_FAILED_INIT;
// The multi calls return this code instead.
constexpr CURLMcode kNoLibraryMulti = CURLM_INTERNAL_ERROR;

} // namespace

// Returns CURLE_FAILED_INIT without the library, so a caller that checks for CURLE_OK stops here.
CURLcode global_init(long flags) { return call<&Functions::global_init>(kNoLibrary, flags); }
// Null without the library, which is the answer curl gives when it cannot make a handle.
CURL* easy_init() { return call<&Functions::easy_init>(static_cast<CURL*>(nullptr)); }
CURLcode easy_perform(CURL* handle) { return call<&Functions::easy_perform>(kNoLibrary, handle); }
void easy_cleanup(CURL* handle) {
    // A null handle and a missing library both do nothing; slist_free_all and mime_free follow the
    // same rule.
    if (const Functions* f = functions(); f && handle) f->easy_cleanup(handle);
}
const char* easy_strerror(CURLcode code) {
    // Without the library every code reads as this message, so the report names the missing
    // library.
    return call<&Functions::easy_strerror>("libcurl (libcurl.so.4) could not be loaded", code);
}
curl_slist* slist_append(curl_slist* list, const char* text) {
    // Null without the library; the list passed in is untouched and still has to be freed.
    return call<&Functions::slist_append>(static_cast<curl_slist*>(nullptr), list, text);
}
void slist_free_all(curl_slist* list) {
    if (const Functions* f = functions(); f && list) f->slist_free_all(list);
}
curl_mime* mime_init(CURL* handle) { return call<&Functions::mime_init>(static_cast<curl_mime*>(nullptr), handle); }
void mime_free(curl_mime* mime) {
    if (const Functions* f = functions(); f && mime) f->mime_free(mime);
}
curl_mimepart* mime_addpart(curl_mime* mime) {
    return call<&Functions::mime_addpart>(static_cast<curl_mimepart*>(nullptr), mime);
}
CURLcode mime_data(curl_mimepart* part, const char* data, size_t size) {
    return call<&Functions::mime_data>(kNoLibrary, part, data, size);
}
CURLcode mime_type(curl_mimepart* part, const char* type) { return call<&Functions::mime_type>(kNoLibrary, part, type); }
CURLcode mime_encoder(curl_mimepart* part, const char* encoding) {
    return call<&Functions::mime_encoder>(kNoLibrary, part, encoding);
}
CURLcode mime_filename(curl_mimepart* part, const char* name) {
    return call<&Functions::mime_filename>(kNoLibrary, part, name);
}
CURLcode mime_headers(curl_mimepart* part, curl_slist* headers, int takeOwnership) {
    // takeOwnership is passed through unchanged; without the library nothing is taken, and the
    // caller still owns headers.
    return call<&Functions::mime_headers>(kNoLibrary, part, headers, takeOwnership);
}
CURLcode mime_subparts(curl_mimepart* part, curl_mime* subparts) {
    // Without the library subparts is not attached and is still the caller's to free.
    return call<&Functions::mime_subparts>(kNoLibrary, part, subparts);
}
CURLM* multi_init() { return call<&Functions::multi_init>(static_cast<CURLM*>(nullptr)); }
CURLMcode multi_add_handle(CURLM* multi, CURL* handle) {
    return call<&Functions::multi_add_handle>(kNoLibraryMulti, multi, handle);
}
CURLMcode multi_remove_handle(CURLM* multi, CURL* handle) {
    return call<&Functions::multi_remove_handle>(kNoLibraryMulti, multi, handle);
}
CURLMcode multi_socket_action(CURLM* multi, curl_socket_t socket, int mask, int* running) {
    // Without the library running is not written and keeps its earlier value.
    return call<&Functions::multi_socket_action>(kNoLibraryMulti, multi, socket, mask, running);
}
CURLMsg* multi_info_read(CURLM* multi, int* queued) {
    // Null without the library, which looks like an empty message queue; queued is then not
    // written.
    return call<&Functions::multi_info_read>(static_cast<CURLMsg*>(nullptr), multi, queued);
}
CURLMcode multi_cleanup(CURLM* multi) { return call<&Functions::multi_cleanup>(kNoLibraryMulti, multi); }

} // namespace CurlLibrary
