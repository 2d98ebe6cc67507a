// The least a curses program does to show a screen, as the yardstick for the program's own
// first screen: start curses, write one line, show it, wait for a key.
#include <curses.h>

#include <clocale>

int main() {
  std::setlocale(LC_ALL, "");
  initscr();
  raw();
  noecho();
  mvaddstr(23, 31, "Press any key");
  refresh();
  getch();
  endwin();
  return 0;
}
