       01 R.
       05 N PIC 9.
       05 G OCCURS 2.
       10 A PIC N(2).
       10 B PIC -9(4)V99.
       05 T OCCURS 1 TO 2 DEPENDING ON N PIC 9(2).
