/*
 * Holds the seven preview pages as text and hands them out as one shared book. Each page function
 * returns two colours and 22 lines; BuildBook pairs the pages with the menu titles by position,
 * and ShippedPreviews builds the book once and returns it by reference. The strings are screen
 * rows as they stand, with leading blanks as the indentation. Colours taken from the scheme are
 * stored as pointers to its members and get their number only when a page is shown.
 */
#include "info/preview_texts.h"

namespace kestovar {
namespace {

using C = ColorScheme;

// A string's place in the list decides its row: the browser writes element 0 to row 2 and element
// 21, the telephone line here, to row 23. An added line must therefore take the place of another.
// With 23 strings the array does not compile; with 21 it does, and the last element is an empty
// text.
PreviewPage DiskKit() {
  return {SchemeColour(&C::yellow),
          SchemeColour(&C::blue),
          {
              "                         R A R Ovevor presents . . .",
              "",
              "                       D I S K   K I T    Version 2.3",
              "                  The tool box for every diskette you own",
              "  ----------------------------------------------------------------------------",
              "   Every PC owner loses a file sooner or later.  DISK KIT gets it back.",
              "",
              "     UNERASE    brings back files deleted by mistake - in seconds",
              "     DISKMAP    shows every sector of a diskette: used, free or bad",
              "     FIXDIR     mends damaged directories and gathers lost clusters",
              "     SECTOR     a full-screen sector editor, in hex and in plain text",
              "     COMPARE    checks two diskettes byte for byte after a copy",
              "     SQUEEZE    packs the files of a crowded diskette together",
              "",
              "   Every program runs from a menu or from the DOS prompt, on any PC with",
              "   128K of memory and one diskette drive.  Hard disks are welcome too.",
              "   With a 60-page manual in a sturdy three-ring binder.",
              "",
              "                  DISK KIT  . . . . . . . . . . . .  $39.95",
              "                  (plus $3.00 for shipping and handling)",
              "",
              "        Call (555) 555-0142 weekdays 9 to 5, or see `How to Order'.",
          }};
}

// The fixed 7 stays the same under every scheme while the background follows the scheme's blue
// entry. The bundle price is typed in, not computed: $36.95 less $29.95 leaves $7.00 for the 500
// labels, which the Diskettes page sells alone for $7.50.
PreviewPage MailLister() {
  return {FixedColour(7),
          SchemeColour(&C::blue),
          {
              "                          M A I L - L I S T E R",
              "                 Names and addresses, sorted and printed",
              "  ----------------------------------------------------------------------------",
              "   Club rosters, customer lists, holiday cards - MAIL-LISTER keeps them all.",
              "",
              "     * Up to 2,000 names on one double-sided diskette",
              "     * Sorts by name, by city or by ZIP code in seconds",
              "     * Prints labels one, two or three across, or a telephone list",
              "     * Finds a name from its first letters - no exact spelling needed",
              "     * Marks names for one mailing and prints only those",
              "     * Prints on the same label stock as KESTOVAR",
              "",
              "   Screens in color or monochrome, with help at the touch of F1.",
              "   Works with most dot-matrix printers; the printer settings are kept",
              "   on the diskette, just as in KESTOVAR.",
              "",
              "              MAIL-LISTER  . . . . . . . . . . . . . .  $29.95",
              "              MAIL-LISTER with 500 blank labels  . . .  $36.95",
              "",
              "   `We used to spend a weekend on the newsletter labels.  Now it takes",
              "    twenty minutes.'                        - the secretary of a hiking club",
              "",
          }};
}

// Both colours are fixed, so this is the one page whose colours do not change with the scheme. The
// telephone number is written out here and on the Disk Kit, Ribbons and How to Order pages, with
// no shared constant: a new number has to be put in at all four places.
PreviewPage CustomWork() {
  return {FixedColour(7),
          FixedColour(0),
          {
              "                 C U S T O M   P R O G R A M M I N G",
              "",
              "   Your business is not like anybody else's.  Why should your software be?",
              "",
              "   R A R Ovevor writes programs to order for shops, offices, clubs and",
              "   small manufacturers:",
              "",
              "     - stock lists and re-order reports",
              "     - invoices, statements and price lists",
              "     - membership files and dues reminders",
              "     - job costing and time sheets",
              "     - programs that talk to your own instruments and machines",
              "",
              "   We work in BASIC, Pascal, C and assembler, for MS-DOS machines with",
              "   diskettes or hard disks.  You receive the source code with every program",
              "   we write for you, and a manual your staff can actually read.",
              "",
              "   Tell us what you need.  The first talk and a written estimate are free,",
              "   and we quote a fixed price before any work begins.",
              "",
              "            Call (555) 555-0142 and ask for the programming desk.",
              "",
          }};
}

PreviewPage Ribbons() {
  return {SchemeColour(&C::lightGreen),
          FixedColour(0),
          {
              "                 P R I N T E R   R I B B O N S",
              "",
              "   Faded labels?  A tired ribbon is the most common cause.",
              "",
              "   We carry fresh ribbons for most 9-pin and 24-pin dot-matrix printers,",
              "   in black, blue, red, green and brown, and we re-ink your used cartridges",
              "   for a fraction of the price of new ones.",
              "",
              "        New ribbon, black  . . . . . . . . . . . . . . .   $5.95",
              "        New ribbon, colors . . . . . . . . . . . . . . .   $6.95",
              "        Re-inking, per cartridge . . . . . . . . . . . .   $2.50",
              "        Six new black ribbons  . . . . . . . . . . . . .  $29.95",
              "",
              "   Re-inked cartridges go back to you within one week of arrival.",
              "   Please pack them in a plastic bag and tell us the make of your printer.",
              "",
              "   A good ribbon gives crisp, dark labels - above all in the small",
              "   condensed print that KESTOVAR uses for the file names.",
              "",
              "   Order by mail or by telephone: (555) 555-0142.",
              "",
              "",
          }};
}

// The foreground follows the scheme over the fixed 0, as on the Ribbons page. The street and town
// stand again on the How to Order page, so a new address has to be entered on both.
PreviewPage UserGroup() {
  return {SchemeColour(&C::lightRed),
          FixedColour(0),
          {
              "                     T H E   O V E V O R   C I R C L E",
              "                          our users' group",
              "",
              "   Join other users of R A R Ovevor programs and share what you know.",
              "",
              "   Members receive:",
              "",
              "     - THE CIRCLE LETTER, our newsletter, four times a year, with hints,",
              "       questions and answers, and news of coming programs",
              "     - a diskette of members' own utilities twice a year",
              "     - 10 percent off every R A R Ovevor program and supply",
              "     - free telephone help with any of our programs",
              "     - the number of our bulletin board, open day and night at",
              "       300 and 1200 baud",
              "",
              "   Local chapters meet once a month in several towns; the newsletter",
              "   tells you where and when.",
              "",
              "          Membership for one year  . . . . . . . . . . . .  $15.00",
              "",
              "   Write to THE OVEVOR CIRCLE, 14 Makebelieve Row, Fableton, ZZ 00000.",
              "",
          }};
}

// The price of one label falls with the quantity: $7.50 for 500 is 1.5 cents each, $24.00 for
// 2,000 is 1.2 and $52.50 for 5,000 is 1.05. The two empty strings at the end fill rows 22 and 23.
PreviewPage Diskettes() {
  return {SchemeColour(&C::white),
          SchemeColour(&C::red),
          {
              "              D I S K E T T E S   A N D   L A B E L S",
              "",
              "   Quality 5.25 inch diskettes, tested and guaranteed for life, in boxes",
              "   of ten with sleeves, labels and write-protect tabs.",
              "",
              "        Single-sided, double-density  . . . . . . . . .  $12.95",
              "        Double-sided, double-density  . . . . . . . . .  $15.95",
              "        Diskette file box for 70 diskettes  . . . . . .  $14.95",
              "",
              "   Directory labels for KESTOVAR: 3.5 by 1 inch pin-feed labels, one",
              "   across, on continuous forms that fit every tractor-feed printer.",
              "",
              "        500 labels  . . . . . . . . . . . . . . . . . .   $7.50",
              "        2,000 labels  . . . . . . . . . . . . . . . . .  $24.00",
              "        5,000 labels  . . . . . . . . . . . . . . . . .  $52.50",
              "",
              "   Every label has room for 36 file names in condensed print - or for",
              "   a heading and today's date when you ask KESTOVAR for one.",
              "",
              "   Diskettes and labels are shipped the same day we receive your order.",
              "",
              "",
          }};
}

// These terms apply to prices on other pages: Disk Kit at $39.95 comes to $42.95 with the $3.00,
// while 5,000 labels at $52.50 pass the $50.00 limit and ship free. The Disk Kit page names the
// $3.00 too, so a changed fee has to be edited on both.
PreviewPage HowToOrder() {
  return {SchemeColour(&C::yellow),
          SchemeColour(&C::blue),
          {
              "                         H O W   T O   O R D E R",
              "",
              "   By telephone:  (555) 555-0142, Monday to Friday, 9 a.m. to 5 p.m.",
              "",
              "   By mail:       R A R Ovevor",
              "                  14 Makebelieve Row",
              "                  Fableton, ZZ 00000",
              "",
              "   Please tell us:",
              "     - your name, address and telephone number",
              "     - what you order, and how many",
              "     - the size of your diskettes and the make of your printer",
              "",
              "   Pay by check or money order.  Add $3.00 for shipping and handling",
              "   to every order; supplies of more than $50.00 are shipped free.",
              "",
              "   Every program comes with thirty days to try it.  If it does not do",
              "   the job, send it back and you will have your money back.",
              "",
              "   Liked this copy of KESTOVAR?  Pass it on to your friends - and tell",
              "   them where it came from.  Thank you!",
              "",
          }};
}

// The two lists are matched by position alone: key 4 stands beside titles[3], "- Ribbons", and
// opens pages[3], the result of Ribbons(). A page added or moved has to change place in both
// lists, and kEntries has to grow with them. If one list is left short, the code still compiles: a
// missing title is empty, and a missing page has empty lines and both colours at 0.
PreviewBook BuildBook() {
  return {
      {"- Disk Kit", "- Mail-Lister", "- Custom Work", "- Ribbons", "- User Group", "- Diskettes",
       "- How to Order"},
      {DiskKit(), MailLister(), CustomWork(), Ribbons(), UserGroup(), Diskettes(), HowToOrder()}};
}

}  // namespace

// The reference stays valid until the program ends, so the browser can be left by an exception
// with nothing to free.
const PreviewBook& ShippedPreviews() {
  // Built on the first call, not at start-up; later calls return the same object. If building
  // throws, the next call tries again.
  static const PreviewBook book = BuildBook();
  return book;
}

}  // namespace kestovar
