#pragma once
// The package registry's base address, configurable by an environment file
// found in the working folder or any folder above it.

#include <QString>
#include <optional>

// The built-in default (the PUBLISH_TO build setting).
QString defaultRegistryAddress();

// PUBLISH_TO from the nearest `fileName` at or above workingFolder, when it is
// an absolute http(s) address with a host; otherwise the default.
// Throws when a file in JSON form does not decode.
QString stringFromEnvironment(const QString& fileName, const QString& workingFolder);
QString stringFromEnvironment(const QString& fileName);

// stringFromEnvironment("torvak_qv.env"), computed once per thread.
const QString& kKravixHostedUrl();

// `key` from the nearest `fileName` at or above workingFolder (key=value or
// JSON form); nothing when there is no such file or the value is empty.
// Throws when a file in JSON form does not decode.
std::optional<QString> valueFromEnvironment(const QString& fileName, const QString& key, const QString& workingFolder);

// A setting of the deployment from "torvak_qv.env" above the working folder
// (mail host, mail addresses, ...); read at each call.
std::optional<QString> deploymentSetting(const QString& key);
