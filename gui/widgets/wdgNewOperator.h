#pragma once

#include <QtWidgets/QWidget>

#include <functional>

class QPushButton;
class wdgAddDynamicOperator;

// The add-operator button in the last row of the operators table; opens the
// dynamic-member form it owns.
class wdgNewOperator : public QWidget
{
    Q_OBJECT
public:
    explicit wdgNewOperator(wdgAddDynamicOperator *form, QWidget *parent = nullptr);
    ~wdgNewOperator() override;

    wdgAddDynamicOperator *getAddDynamicOperator() const
    {
        return m_form;
    }
    // Fills the form the first time it is opened (filling a hundred forms
    // with every extension at each table rebuild would stall the GUI).
    void setFormFiller(std::function<void(wdgAddDynamicOperator *)> filler)
    {
        m_filler = std::move(filler);
    }
    // Runs the filler now if it has not run yet.
    void fillForm();
    bool isFormFilled() const
    {
        return !m_filler;
    }

    QPushButton *pbAdd = nullptr;

public slots:
    void onNewOperatorRequested();

private:
    wdgAddDynamicOperator *m_form = nullptr;
    std::function<void(wdgAddDynamicOperator *)> m_filler;
};
