; A DOS program that waits the way the game's title menu does, for comparing an emulator's
; cost with ours: mode 13h, the mouse driver reset, then polls without pause of the mouse
; (interrupt 33h function 3) and the keyboard (interrupt 16h function 1). For the first
; phase nothing changes on the screen; in the second, every 50 polls palette entry 1 (the
; whole screen) steps through the reds by ports 3C8h/3C9h, as the highlight pulses. Escape,
; or the end of the second phase, ends it.
;   nasm -f bin -o POLL.COM poll.asm
        org 100h

PHASE_TICKS     equ 255             ; about 14 s at 18.2 timer ticks a second
END_TICKS       equ 2 * PHASE_TICKS
POLLS_PER_STEP  equ 50
BIOS_TICKS      equ 6Ch             ; the timer tick count in the BIOS data segment 40h

start:
        mov     ax, 0013h           ; mode 13h: 320 x 200, 256 colours
        int     10h
        mov     ax, 0A000h          ; the whole screen in entry 1, so a step of it shows
        mov     es, ax
        xor     di, di
        mov     cx, 32000
        mov     ax, 0101h
        cld
        rep     stosw
        xor     ax, ax              ; reset the mouse driver
        int     33h
        mov     ax, 40h
        mov     es, ax
        mov     ax, [es:BIOS_TICKS]
        mov     [started], ax
        xor     si, si              ; polls since the last step

poll:
        mov     ax, 3               ; buttons and position; BX, CX and DX change
        int     33h
        mov     ah, 1               ; a key waiting?
        int     16h
        jz      counted
        xor     ah, ah              ; take it
        int     16h
        cmp     al, 27
        je      finish
counted:
        inc     si
        cmp     si, POLLS_PER_STEP
        jb      poll
        xor     si, si
        mov     ax, [es:BIOS_TICKS]
        sub     ax, [started]
        cmp     ax, END_TICKS
        jae     finish
        cmp     ax, PHASE_TICKS
        jb      poll                ; the first phase: nothing changes
        inc     byte [shade]
        and     byte [shade], 63
        mov     dx, 3C8h
        mov     al, 1
        out     dx, al
        inc     dx                  ; 3C9h: red, green, blue
        mov     al, [shade]
        out     dx, al
        xor     al, al
        out     dx, al
        out     dx, al
        jmp     poll

finish:
        mov     ax, 0003h           ; back to the text mode
        int     10h
        mov     ax, 4C00h
        int     21h

started dw      0
shade   db      0
