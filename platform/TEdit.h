#pragma once

#include "AnsiString.h"

#include <QLineEdit>

#include <string_view>

class TEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TEdit(QWidget* parent = nullptr);

    AnsiString GetText() const;
    void SetText(std::string_view text);
};
