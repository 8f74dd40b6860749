000100*----------------------------------------------------------------
000200* SALES EXTRACT: 80-BYTE RECORDS (EXAMPLES/SALES.DAT)
000300* EACH PAGE: A HEADER RECORD (HD), DETAIL RECORDS (D1) AND A
000400* TRAILER RECORD (TR) WITH THE NUMBER OF DETAIL RECORDS.
000500*----------------------------------------------------------------
000600 01  SALES-RECORD.
000700     05  REC-TYPE                PIC X(2).
000800         88  DETAIL-REC          VALUE "D1".
000900         88  HEADER-REC          VALUE "HD".
001000         88  TRAILER-REC         VALUE "TR".
001100     05  DETAIL-AREA.
001200         10  CUSTOMER-CODE       PIC X(6).
001300         10  CUSTOMER-KANA       PIC X(16).
001400         10  CUSTOMER-NAME       PIC N(8).
001500         10  QUANTITY            PIC S9(7).
001600         10  AMOUNT              PIC S9(9)V99 COMP-3.
001700         10  UNIT-PRICE          PIC 9(6)V99.
001800         10  REMARK              PIC X(8).
001900         10  FILLER              PIC X(11).
002000     05  HEADER-AREA REDEFINES DETAIL-AREA.
002100         10  PAGE-NO             PIC X(8).
002200         10  BRANCH-NAME         PIC N(10).
002300         10  SALES-DATE          PIC 9(8).
002400         10  FILLER              PIC X(42).
002500     05  TRAILER-AREA REDEFINES DETAIL-AREA.
002600         10  RECORD-COUNT        PIC S9(7).
002700         10  FILLER              PIC X(71).
