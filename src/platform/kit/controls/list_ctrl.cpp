/*
 * Shows rows and columns through a QTableWidget that is made at WM_CREATE and fills the control's
 * widget; without it the row and column calls answer FALSE, 0, -1 or an empty text. Qt's signals
 * and an event filter on the viewport come back as notices: NotifyItem and EndLabelEdit fill a
 * record and hand it to the parent. m_selected holds the first selected row as last seen, so that
 * SelectionChanged can tell a real change, and inserting or deleting rows shifts it along. m_quiet
 * mutes NotifyItem while rows are being inserted or removed.
 */
#include "list_ctrl.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include "kit_widget.h"

// Right presses and double clicks on the rows become NM_RCLICK and NM_DBLCLK.
// The row under the pointer is selected first and the record carries the
// point, so the parent's handler acts on the row the user clicked.
class ListEvents : public QObject {
public:
  ListEvents(CListCtrl* list, QObject* parent) : QObject(parent), m_list(list) {}

protected:
  // Answers false on every path, so the table still handles the press itself after the parent has
  // been told.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonDblClick) return false;
    auto* mouse = static_cast<QMouseEvent*>(e);
    UINT code = 0;
    if (mouse->button() == Qt::RightButton && e->type() == QEvent::MouseButtonPress) code = NM_RCLICK;
    if (mouse->button() == Qt::LeftButton && e->type() == QEvent::MouseButtonDblClick) code = NM_DBLCLK;
    if (!code) return false;
    QTableWidget* table = m_list->m_table;
    const QPoint point = mouse->position().toPoint();
    const QModelIndex at = table->indexAt(point);
    // A row that is already selected is left alone, so a right press on one of several selected
    // rows keeps them all selected. Otherwise setCurrentCell emits the selection signal at once,
    // and the parent hears LVN_ITEMCHANGED before the click notice.
    if (at.isValid() && !m_list->GetItemState(at.row(), LVIS_SELECTED)) {
      table->setCurrentCell(at.row(), at.column(), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    const QPoint client = m_list->ViewportToClient(point);
    // A press below the last row is reported too, with row and sub-item -1, so handlers must check
    // iItem before using it.
    m_list->NotifyItem(code, at.isValid() ? at.row() : -1, at.isValid() ? at.column() : -1, 0, 0, 0,
                       POINT{client.x(), client.y()});
    return false;
  }

private:
  CListCtrl* m_list;
};

// The parent decides whether a typed label is kept.
class LabelDelegate : public QStyledItemDelegate {
public:
  LabelDelegate(CListCtrl* list, QObject* parent) : QStyledItemDelegate(parent), m_list(list) {}
  // Qt calls this when an edit is committed. The cells hold text, for which the default delegate
  // makes a line edit; the cast relies on that. When the parent answers zero the model is not
  // written and the cell keeps its old text.
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    const CString text = kit::FromQString(static_cast<QLineEdit*>(editor)->text());
    if (m_list->EndLabelEdit(index.row(), &text)) QStyledItemDelegate::setModelData(editor, model, index);
  }

private:
  CListCtrl* m_list;
};

namespace {

// Null for a place outside the table. A cell that was never written has no item in Qt, so one is
// made here; even the getters may therefore add an empty item.
QTableWidgetItem* cell(QTableWidget* table, int row, int column) {
  if (!table || row < 0 || row >= table->rowCount() || column < 0 || column >= table->columnCount()) return nullptr;
  QTableWidgetItem* item = table->item(row, column);
  if (!item) {
    item = new QTableWidgetItem();
    table->setItem(row, column, item);
  }
  return item;
}

}  // namespace

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateControl(u"ListCtrl", u"", style, rect, parent, id);
}

DWORD CListCtrl::SetExtendedStyle(DWORD style) {
  // The style replaces the earlier one: a call without LVS_EX_GRIDLINES takes the grid off again.
  if (m_table) m_table->setShowGrid(style & LVS_EX_GRIDLINES);
  return 0;
}

int CListCtrl::InsertColumn(int column, LPCTSTR heading, int format, int width) {
  if (!m_table) return -1;
  // With 3 columns, 9 becomes 3 (appended) and -1 becomes 0. The answer is the index really used,
  // and columns from there on move up by one.
  column = std::clamp(column, 0, m_table->columnCount());
  m_table->insertColumn(column);
  auto* head = new QTableWidgetItem(kit::ToQString(heading));
  const Qt::Alignment align = format == LVCFMT_RIGHT    ? Qt::AlignRight
                              : format == LVCFMT_CENTER ? Qt::AlignHCenter
                                                        : Qt::AlignLeft;
  head->setTextAlignment(align | Qt::AlignVCenter);
  m_table->setHorizontalHeaderItem(column, head);
  if (width >= 0) m_table->setColumnWidth(column, width);
  return column;
}

BOOL CListCtrl::SetColumnWidth(int column, int width) {
  if (!m_table || column < 0 || column >= m_table->columnCount()) return FALSE;
  m_table->setColumnWidth(column, width);
  return TRUE;
}

int CListCtrl::GetColumnWidth(int column) const { return m_table ? m_table->columnWidth(column) : 0; }

int CListCtrl::GetColumnCount() const { return m_table ? m_table->columnCount() : 0; }

BOOL CListCtrl::SetColumnOrderArray(int count, const int* order) {
  if (!m_table || !order || count != m_table->columnCount()) return FALSE;
  QHeaderView* header = m_table->horizontalHeader();
  // moveSection takes display positions, and each move shifts the columns in between, so the place
  // of order[position] is looked up anew every round. For {2, 1, 0} the display goes from 0 1 2 to
  // 2 0 1, then to 2 1 0. Positions already passed stay as they are.
  for (int position = 0; position < count; ++position) {
    header->moveSection(header->visualIndex(order[position]), position);
  }
  return TRUE;
}

int CListCtrl::InsertItem(int index, LPCTSTR text) {
  if (!m_table) return -1;
  index = std::clamp(index, 0, m_table->rowCount());
  m_quiet = true;
  m_table->insertRow(index);
  if (m_table->columnCount() > 0) cell(m_table, index, 0)->setText(kit::ToQString(text));
  m_quiet = false;
  // The remembered row moves down with its contents: 3 becomes 4 after an insert at 1. Otherwise
  // the next SelectionChanged would report a change nobody made.
  if (m_selected >= index) ++m_selected;
  return index;
}

int CListCtrl::GetItemCount() const { return m_table ? m_table->rowCount() : 0; }

BOOL CListCtrl::SetItemText(int row, int subItem, LPCTSTR text) {
  QTableWidgetItem* item = cell(m_table, row, subItem);
  if (!item) return FALSE;
  item->setText(kit::ToQString(text));
  // Sent for texts set by the program too, even when the text is the same. A handler that sets a
  // text on every such notice would therefore call itself without end.
  NotifyItem(LVN_ITEMCHANGED, row, subItem, 0, 0, LVIF_TEXT);
  return TRUE;
}

CString CListCtrl::GetItemText(int row, int subItem) const {
  QTableWidgetItem* item = cell(m_table, row, subItem);
  return item ? kit::FromQString(item->text()) : CString();
}

BOOL CListCtrl::SetItemData(int row, DWORD_PTR data) {
  // The value sits on the row's first cell under Qt::UserRole, apart from the text, so the table
  // needs a column before data can be stored.
  QTableWidgetItem* item = cell(m_table, row, 0);
  if (!item) return FALSE;
  item->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(data));
  return TRUE;
}

DWORD_PTR CListCtrl::GetItemData(int row) const {
  QTableWidgetItem* item = cell(m_table, row, 0);
  // 0 stands for a bad row as well as for a row without data.
  return item ? static_cast<DWORD_PTR>(item->data(Qt::UserRole).toULongLong()) : 0;
}

BOOL CListCtrl::DeleteItem(int row) {
  if (!m_table || row < 0 || row >= m_table->rowCount()) return FALSE;
  m_quiet = true;
  m_table->removeRow(row);
  m_quiet = false;
  // With only row 5 selected, deleting row 2 makes the remembered row 4, which is what the table
  // now reports, so SelectionChanged stays silent.
  if (m_selected == row) m_selected = -1;
  else if (m_selected > row) --m_selected;
  SelectionChanged();
  return TRUE;
}

BOOL CListCtrl::DeleteAllItems() {
  if (!m_table) return FALSE;
  // The parent gets no notice that the selection is gone. Columns and headings stay.
  m_quiet = true;
  m_table->setRowCount(0);
  m_quiet = false;
  m_selected = -1;
  return TRUE;
}

int CListCtrl::GetNextItem(int start, UINT flags) const {
  if (!m_table) return -1;
  // Start at -1 to include row 0, then pass each answer back in to walk the selected rows upwards.
  for (int row = start + 1; row < m_table->rowCount(); ++row) {
    if (!(flags & LVNI_SELECTED) || GetItemState(row, LVIS_SELECTED)) return row;
  }
  return -1;
}

BOOL CListCtrl::SetItemState(int row, UINT state, UINT mask) {
  if (!m_table || row < 0 || row >= m_table->rowCount()) return FALSE;
  if (mask & LVIS_SELECTED) {
    if (state & LVIS_SELECTED) {
      m_table->selectRow(row);
    } else if (GetItemState(row, LVIS_SELECTED)) {
      m_table->clearSelection();
    }
  }
  return TRUE;
}

UINT CListCtrl::GetItemState(int row, UINT mask) const {
  if (!m_table || !(mask & LVIS_SELECTED) || !m_table->selectionModel()) return 0;
  // A row counts as selected when all its cells are, which the SelectRows behaviour set at
  // creation sees to. LVIS_FOCUSED is never answered.
  return m_table->selectionModel()->isRowSelected(row, QModelIndex()) ? LVIS_SELECTED : 0;
}

int CListCtrl::SubItemHitTest(LVHITTESTINFO* info) const {
  if (!info || !m_table) return -1;
  const QPoint at = ClientToViewport(QPoint(info->pt.x, info->pt.y));
  // The viewport test comes first so that a point on the headings or the frame hits no row.
  const QModelIndex index = m_table->viewport()->rect().contains(at) ? m_table->indexAt(at) : QModelIndex();
  info->iItem = index.isValid() ? index.row() : -1;
  info->iSubItem = index.isValid() ? index.column() : -1;
  info->flags = 0;
  return info->iItem;
}

int CListCtrl::HitTest(POINT point) const {
  LVHITTESTINFO info{point, 0, -1, -1};
  return SubItemHitTest(&info);
}

BOOL CListCtrl::GetSubItemRect(int row, int subItem, UINT, RECT* rect) const {
  QTableWidgetItem* item = cell(m_table, row, subItem);
  if (!item || !rect) return FALSE;
  // The rectangle comes in viewport coordinates and is moved to the client area. Right and bottom
  // are built from the size because QRect's right() is the last pixel inside: left 10 and width 50
  // give 59 there, but a RECT needs 60.
  QRect r = m_table->visualItemRect(item);
  r.moveTopLeft(ViewportToClient(r.topLeft()));
  *rect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  return TRUE;
}

BOOL CListCtrl::EditLabel(int row) {
  QTableWidgetItem* item = cell(m_table, row, 0);
  // The table's edit triggers are off, so clicks and keys start no edit. TRUE means that editing
  // was asked for; the result comes later through EndLabelEdit.
  if (!item || !(GetStyle() & LVS_EDITLABELS)) return FALSE;
  m_table->editItem(item);
  return TRUE;
}

void CListCtrl::NotifyItem(UINT code, int row, int subItem, UINT newState, UINT oldState, UINT changed, POINT action) {
  if (m_quiet) return;
  // The record lives on the stack, so a handler must copy what it wants to keep.
  NMLISTVIEW record{};
  record.ptAction = action;
  record.iItem = row;
  record.iSubItem = subItem;
  record.uNewState = newState;
  record.uOldState = oldState;
  record.uChanged = changed;
  NotifyParent(record.hdr, code);
}

bool CListCtrl::EndLabelEdit(int row, const CString* text) {
  NMLVDISPINFO record{};
  record.item.mask = LVIF_TEXT;
  record.item.iItem = row;
  // pszText needs a writable buffer, hence the copy, which lasts until the parent has answered.
  // Nothing reads the buffer back: a kept label is taken from the editor again.
  CString typed = text ? *text : CString();
  record.item.pszText = text ? typed.GetBuffer() : nullptr;
  record.item.cchTextMax = typed.GetLength();
  return NotifyParent(record.hdr, LVN_ENDLABELEDITW) != 0;
}

QPoint CListCtrl::ViewportToClient(QPoint point) const {
  // mapTo works because the table is a child of this widget. With a client origin of (1, 1), a
  // viewport point that lies at (6, 30) in the widget becomes (5, 29).
  return m_table->viewport()->mapTo(GetWidget(), point) - kit::ClientOrigin(this);
}

QPoint CListCtrl::ClientToViewport(QPoint point) const {
  return m_table->viewport()->mapFrom(GetWidget(), point + kit::ClientOrigin(this));
}

// One notice for the row that lost the selection, one for the row that got it.
void CListCtrl::SelectionChanged() {
  // With several rows selected the topmost one stands for the selection, so extending it downwards
  // sends nothing.
  const int now = GetNextItem(-1, LVNI_SELECTED);
  if (now == m_selected) return;
  const int old = m_selected;
  // Stored before the notices go out, so a handler that changes the selection again compares
  // against the new row.
  m_selected = now;
  if (old >= 0) NotifyItem(LVN_ITEMCHANGED, old, 0, 0, LVIS_SELECTED, LVIF_STATE);
  if (now >= 0) NotifyItem(LVN_ITEMCHANGED, now, 0, LVIS_SELECTED | LVIS_FOCUSED, 0, LVIF_STATE);
}

LRESULT CListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      auto* table = new QTableWidget(GetWidget());
      m_table = table;
      table->verticalHeader()->hide();
      table->setFocusPolicy(Qt::ClickFocus);
      table->setSelectionBehavior(QAbstractItemView::SelectRows);
      table->setSelectionMode((GetStyle() & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                           : QAbstractItemView::ExtendedSelection);
      table->setEditTriggers(QAbstractItemView::NoEditTriggers);
      table->setShowGrid(false);
      table->setWordWrap(false);
      // setItemDelegate does not take ownership; the table as parent deletes the delegate with
      // itself.
      table->setItemDelegate(new LabelDelegate(this, table));
      // Mouse events go to the viewport, not the table, and their points are in its coordinates,
      // as ViewportToClient expects.
      table->viewport()->installEventFilter(new ListEvents(this, table));
      QObject::connect(table, &QTableWidget::itemSelectionChanged, table, [this] { SelectionChanged(); });
      QObject::connect(table, &QTableWidget::cellClicked, table,
                       [this](int row, int column) { NotifyItem(LVN_CELLCLICKED, row, column); });
      // Has to follow setItemDelegate, since it listens to the delegate just set. Escape closes
      // the editor with RevertModelCache and without a commit, so setModelData does not run and
      // the parent is told of the cancelled edit here, with a null text.
      QObject::connect(table->itemDelegate(), &QAbstractItemDelegate::closeEditor, table,
                       [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                         if (hint == QAbstractItemDelegate::RevertModelCache) {
                           EndLabelEdit(m_table->currentRow(), nullptr);
                         }
                       });
      table->setGeometry(GetWidget()->rect());
      // Tells the kit how thick the table's frame is, so that the client area lies inside it.
      State().border = table->frameWidth();
      table->show();
      break;
    }
    case WM_SIZE:
      // The table draws the frame around the client area.
      if (m_table) m_table->setGeometry(GetWidget()->rect());
      break;
    case WM_PAINT:
      return 0;  // the table paints itself
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
