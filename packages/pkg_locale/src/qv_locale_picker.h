#pragma once
// The language switch: a drop-down of the Dutch and the American flag,
// labelled "Nederlands" and "English". A pick sets the language of the
// QVLocaleModel above it at once and stores it under cookieKey through the
// application object. It follows the model: a change of language replaces
// the drop-down by a fresh one showing the new country.

#include <QString>
#include <QWidget>

class QVLocaleModel;

class QVLocalePicker : public QWidget {
    Q_OBJECT

public:
    // disabled: ignores all input and draws its text and arrow in 0xFFDCDCDC.
    explicit QVLocalePicker(bool disabled = false, QString cookieKey = QStringLiteral("userlocale"),
                            QWidget* parent = nullptr);

    bool pickerDisabled() const { return m_disabled; }
    void setPickerDisabled(bool disabled);
    const QString& cookieKey() const { return m_cookieKey; }

    // "NL" -> "Nederlands", "US" -> "English"; any other code throws
    // "Unhandled <code> isoCode".
    static QString translateCountry(const QString& isoCode);

    static constexpr QRgb kDisabledColor = 0xFFDCDCDC;

private:
    QWidget* buildDropDown(QWidget* context, QVLocaleModel& model);
    void ON_ValuePicked(QWidget* context, QVLocaleModel& model, const QString& country);

    bool m_disabled;
    QString m_cookieKey;
};
