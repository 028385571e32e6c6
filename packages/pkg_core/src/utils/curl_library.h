#pragma once
// libcurl, loaded when first used rather than at process start: it and the
// two dozen libraries it pulls in (TLS, Kerberos, LDAP, SSH ...) would cost
// every launch their loading time, though only the mail and the registry
// client need them. When the library cannot be loaded, the calls fail the
// way libcurl's own do when out of resources (null handles, error codes).

#include <curl/curl.h>

namespace CurlLibrary {

struct Functions {
    CURLcode (*global_init)(long);
    CURL* (*easy_init)();
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
    CURLcode (*easy_perform)(CURL*);
    void (*easy_cleanup)(CURL*);
    const char* (*easy_strerror)(CURLcode);
    curl_slist* (*slist_append)(curl_slist*, const char*);
    void (*slist_free_all)(curl_slist*);
    curl_mime* (*mime_init)(CURL*);
    void (*mime_free)(curl_mime*);
    curl_mimepart* (*mime_addpart)(curl_mime*);
    CURLcode (*mime_data)(curl_mimepart*, const char*, size_t);
    CURLcode (*mime_type)(curl_mimepart*, const char*);
    CURLcode (*mime_encoder)(curl_mimepart*, const char*);
    CURLcode (*mime_filename)(curl_mimepart*, const char*);
    CURLcode (*mime_headers)(curl_mimepart*, curl_slist*, int);
    CURLcode (*mime_subparts)(curl_mimepart*, curl_mime*);
    CURLM* (*multi_init)();
    CURLMcode (*multi_setopt)(CURLM*, CURLMoption, ...);
    CURLMcode (*multi_add_handle)(CURLM*, CURL*);
    CURLMcode (*multi_remove_handle)(CURLM*, CURL*);
    CURLMcode (*multi_socket_action)(CURLM*, curl_socket_t, int, int*);
    CURLMsg* (*multi_info_read)(CURLM*, int*);
    CURLMcode (*multi_cleanup)(CURLM*);
};

// The loaded functions, or null when libcurl is not there. Loads once,
// from any thread.
const Functions* functions();

CURLcode global_init(long flags);
CURL* easy_init();
CURLcode easy_perform(CURL* handle);
void easy_cleanup(CURL* handle);
const char* easy_strerror(CURLcode code);
curl_slist* slist_append(curl_slist* list, const char* text);
void slist_free_all(curl_slist* list);
curl_mime* mime_init(CURL* handle);
void mime_free(curl_mime* mime);
curl_mimepart* mime_addpart(curl_mime* mime);
CURLcode mime_data(curl_mimepart* part, const char* data, size_t size);
CURLcode mime_type(curl_mimepart* part, const char* type);
CURLcode mime_encoder(curl_mimepart* part, const char* encoding);
CURLcode mime_filename(curl_mimepart* part, const char* name);
CURLcode mime_headers(curl_mimepart* part, curl_slist* headers, int takeOwnership);
CURLcode mime_subparts(curl_mimepart* part, curl_mime* subparts);
CURLM* multi_init();
CURLMcode multi_add_handle(CURLM* multi, CURL* handle);
CURLMcode multi_remove_handle(CURLM* multi, CURL* handle);
CURLMcode multi_socket_action(CURLM* multi, curl_socket_t socket, int mask, int* running);
CURLMsg* multi_info_read(CURLM* multi, int* queued);
CURLMcode multi_cleanup(CURLM* multi);

// The option value goes on as the caller wrote it, as with libcurl's own call.
template <typename T>
CURLcode easy_setopt(CURL* handle, CURLoption option, T value) {
    const Functions* f = functions();
    return f ? f->easy_setopt(handle, option, value) : CURLE_FAILED_INIT;
}
template <typename T>
CURLcode easy_getinfo(CURL* handle, CURLINFO info, T out) {
    const Functions* f = functions();
    return f ? f->easy_getinfo(handle, info, out) : CURLE_FAILED_INIT;
}
template <typename T>
CURLMcode multi_setopt(CURLM* multi, CURLMoption option, T value) {
    const Functions* f = functions();
    return f ? f->multi_setopt(multi, option, value) : CURLM_INTERNAL_ERROR;
}

} // namespace CurlLibrary
