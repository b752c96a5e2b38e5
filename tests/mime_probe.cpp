// Prints the MIME type the toolkit's database gives each file named on the
// command line, one a line, as a file manager built on it would see them.
// The database is the one XDG_DATA_DIRS and XDG_DATA_HOME lead to.
#include <QCoreApplication>
#include <QMimeDatabase>

#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QMimeDatabase database;
  for (int k = 1; k < argc; ++k) {
    std::printf("%s\n", qPrintable(database.mimeTypeForFile(QString::fromLocal8Bit(argv[k])).name()));
  }
  return 0;
}
