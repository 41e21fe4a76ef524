#pragma once

#include "AnsiString.h"

#include <QLineEdit>

class TEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TEdit(QWidget* parent = nullptr);

    AnsiString GetText() const;
    void SetText(const AnsiString& text);
};
