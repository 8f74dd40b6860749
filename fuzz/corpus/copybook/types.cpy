       01 R.
       05 TYP PIC X.
       88 HEAD-REC VALUE 'H'.
       88 DATA-REC VALUE 'D'.
       05 BODY PIC X(6).
       05 HEAD-AREA REDEFINES BODY.
       10 HD PIC 9(6).
       05 DATA-AREA REDEFINES BODY.
       10 AMT PIC S9(5) COMP-3.
       10 Q PIC ZZ9.
