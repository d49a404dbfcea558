/*
 * Tells assistive technology how to present the main window and the credit link. Qt asks the
 * installed factory for an interface by class name; the factory answers for these two classes and
 * returns null for others. The window's interface hides children that carry the decorative mark,
 * which is a dynamic property on the widget.
 */
#include "window/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

#include "window/fmain.h"
#include "window/link_label.h"

namespace yuanfen {

namespace {

constexpr char kDecorative[] = "yuanfen_decorative";

// A widget without the property yields an invalid QVariant, whose toBool is false, so unmarked
// widgets stay visible to assistive technology.
bool IsDecorative(const QWidget* widget) { return widget->property(kDecorative).toBool(); }

// The top level, named by its title, with the decorative children left out.
class WindowAccessible : public QAccessibleWidget {
  public:
    explicit WindowAccessible(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}

    int childCount() const override { return static_cast<int>(Children().size()); }

    // Indices count only what Children keeps: with a decorative widget first and an edit second,
    // the edit is child 0. childCount and indexOfChild must use the same list.
    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> children = Children();
        if (index < 0 || index >= children.size()) return nullptr;
        return QAccessible::queryAccessibleInterface(children[index]);
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child) return -1;
        // An object that is no widget casts to null, which the list never holds, so the answer is
        // -1.
        return static_cast<int>(Children().indexOf(qobject_cast<QWidget*>(child->object())));
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < childCount(); ++i) {
            QAccessibleInterface* c = child(i);
            if (c && c->rect().contains(x, y)) return c;
        }
        return nullptr;
    }

  private:
    QList<QWidget*> Children() const {
        QList<QWidget*> children;
        // Layouts and other plain objects drop out at the cast, and dialogs parented to the window
        // drop out as windows of their own. Building the list anew lets a later mark take effect
        // at the next query.
        for (QObject* object : widget()->children()) {
            auto* w = qobject_cast<QWidget*>(object);
            if (w && !w->isWindow() && !IsDecorative(w)) children.append(w);
        }
        return children;
    }
};

// The credit line: a link whose one action opens it.
class LinkAccessible : public QAccessibleWidget {
  public:
    explicit LinkAccessible(LinkLabel* link) : QAccessibleWidget(link, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override {
        const auto* link = static_cast<const LinkLabel*>(widget());
        switch (t) {
            case QAccessible::Name:
                return link->text();
            case QAccessible::Description:
                return link->toolTip();
            default:
                return QAccessibleWidget::text(t);
        }
    }

    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (action == pressAction()) {
            // Emitting the signal runs whatever a mouse click is connected to, without needing a
            // mouse event.
            emit static_cast<LinkLabel*>(widget())->clicked();
            return;
        }
        QAccessibleWidget::doAction(action);
    }
};

QAccessibleInterface* Describe(const QString& key, QObject* object) {
    if (key == QLatin1String(FMain::staticMetaObject.className())) {
        return new WindowAccessible(static_cast<QWidget*>(object));
    }
    if (key == QLatin1String(LinkLabel::staticMetaObject.className())) {
        return new LinkAccessible(static_cast<LinkLabel*>(object));
    }
    return nullptr;
}

}  // namespace

void MarkDecorative(QWidget* widget) { widget->setProperty(kDecorative, true); }

void InstallAccessibility() {
    // The static's initializer runs once, so repeated calls install a single factory.
    static const bool installed = [] {
        QAccessible::installFactory(&Describe);
        return true;
    }();
    (void)installed;
}

}  // namespace yuanfen
