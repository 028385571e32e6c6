#include "pkg_core/src/utils/curl_library.h"

#include <dlfcn.h>

namespace CurlLibrary {

namespace {

template <typename F>
bool bind(void* library, const char* name, F& slot) {
    slot = reinterpret_cast<F>(dlsym(library, name));
    return slot != nullptr;
}

const Functions* load() {
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!library) return nullptr;
    static Functions f{};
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
    static const Functions* const loaded = load();
    return loaded;
}

CURLcode global_init(long flags) {
    const Functions* f = functions();
    return f ? f->global_init(flags) : CURLE_FAILED_INIT;
}
CURL* easy_init() {
    const Functions* f = functions();
    return f ? f->easy_init() : nullptr;
}
CURLcode easy_perform(CURL* handle) {
    const Functions* f = functions();
    return f ? f->easy_perform(handle) : CURLE_FAILED_INIT;
}
void easy_cleanup(CURL* handle) {
    if (const Functions* f = functions(); f && handle) f->easy_cleanup(handle);
}
const char* easy_strerror(CURLcode code) {
    const Functions* f = functions();
    return f ? f->easy_strerror(code) : "libcurl (libcurl.so.4) could not be loaded";
}
curl_slist* slist_append(curl_slist* list, const char* text) {
    const Functions* f = functions();
    return f ? f->slist_append(list, text) : nullptr;
}
void slist_free_all(curl_slist* list) {
    if (const Functions* f = functions(); f && list) f->slist_free_all(list);
}
curl_mime* mime_init(CURL* handle) {
    const Functions* f = functions();
    return f ? f->mime_init(handle) : nullptr;
}
void mime_free(curl_mime* mime) {
    if (const Functions* f = functions(); f && mime) f->mime_free(mime);
}
curl_mimepart* mime_addpart(curl_mime* mime) {
    const Functions* f = functions();
    return f ? f->mime_addpart(mime) : nullptr;
}
CURLcode mime_data(curl_mimepart* part, const char* data, size_t size) {
    const Functions* f = functions();
    return f ? f->mime_data(part, data, size) : CURLE_FAILED_INIT;
}
CURLcode mime_type(curl_mimepart* part, const char* type) {
    const Functions* f = functions();
    return f ? f->mime_type(part, type) : CURLE_FAILED_INIT;
}
CURLcode mime_encoder(curl_mimepart* part, const char* encoding) {
    const Functions* f = functions();
    return f ? f->mime_encoder(part, encoding) : CURLE_FAILED_INIT;
}
CURLcode mime_filename(curl_mimepart* part, const char* name) {
    const Functions* f = functions();
    return f ? f->mime_filename(part, name) : CURLE_FAILED_INIT;
}
CURLcode mime_headers(curl_mimepart* part, curl_slist* headers, int takeOwnership) {
    const Functions* f = functions();
    return f ? f->mime_headers(part, headers, takeOwnership) : CURLE_FAILED_INIT;
}
CURLcode mime_subparts(curl_mimepart* part, curl_mime* subparts) {
    const Functions* f = functions();
    return f ? f->mime_subparts(part, subparts) : CURLE_FAILED_INIT;
}
CURLM* multi_init() {
    const Functions* f = functions();
    return f ? f->multi_init() : nullptr;
}
CURLMcode multi_add_handle(CURLM* multi, CURL* handle) {
    const Functions* f = functions();
    return f ? f->multi_add_handle(multi, handle) : CURLM_INTERNAL_ERROR;
}
CURLMcode multi_remove_handle(CURLM* multi, CURL* handle) {
    const Functions* f = functions();
    return f ? f->multi_remove_handle(multi, handle) : CURLM_INTERNAL_ERROR;
}
CURLMcode multi_socket_action(CURLM* multi, curl_socket_t socket, int mask, int* running) {
    const Functions* f = functions();
    return f ? f->multi_socket_action(multi, socket, mask, running) : CURLM_INTERNAL_ERROR;
}
CURLMsg* multi_info_read(CURLM* multi, int* queued) {
    const Functions* f = functions();
    return f ? f->multi_info_read(multi, queued) : nullptr;
}
CURLMcode multi_cleanup(CURLM* multi) {
    const Functions* f = functions();
    return f ? f->multi_cleanup(multi) : CURLM_INTERNAL_ERROR;
}

} // namespace CurlLibrary
