#pragma once
// The addresses of the mails to the maker.

#include <QString>
#include <QStringList>

struct FeedbackData {
    QString sender;
    QString recipient;
    QStringList cc;

    friend bool operator==(const FeedbackData&, const FeedbackData&) = default;
};
