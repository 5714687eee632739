#pragma once
// The dialect a worker thread's statements are written in.
#include <QSqlDatabase>

namespace Sql {

// While it lasts, the calling thread's statements are written in the dialect of `db`, a
// connection of its own (a worker reading a typed statement): Sql::estMySQL() answers from it
// and never asks the shared handle, which belongs to another thread.
class DialecteDuFil {
 public:
  explicit DialecteDuFil(const QSqlDatabase &db);
  ~DialecteDuFil();
  DialecteDuFil(const DialecteDuFil &) = delete;
  DialecteDuFil &operator=(const DialecteDuFil &) = delete;

 private:
  int m_avant;
};

}  // namespace Sql
