<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="it_IT">
<context>
    <name>BaseUpdater</name>
    <message>
        <source>Risposta del server non riconosciuta</source>
        <translation>Server reply not understood</translation>
    </message>
    <message>
        <source>Risposta del server incompleta</source>
        <translation>Incomplete server reply</translation>
    </message>
    <message>
        <source>Nome di file non ammesso: %1</source>
        <translation>File name not allowed: %1</translation>
    </message>
    <message>
        <source>Nome del programma non ammesso: %1</source>
        <translation>Program name not allowed: %1</translation>
    </message>
    <message>
        <source>Indirizzo di scaricamento non ammesso: %1</source>
        <translation>Download address not allowed: %1</translation>
    </message>
    <message>
        <source>Server degli aggiornamenti non raggiungibile: %1</source>
        <translation>Update server not reachable: %1</translation>
    </message>
    <message>
        <source>Nessun aggiornamento da scaricare</source>
        <translation>No update to download</translation>
    </message>
    <message>
        <source>Scaricamento non riuscito: %1</source>
        <translation>Download failed: %1</translation>
    </message>
    <message>
        <source>Nessun aggiornamento da installare</source>
        <translation>No update to install</translation>
    </message>
    <message>
        <source>Installazione già in corso</source>
        <translation>Installation already in progress</translation>
    </message>
    <message>
        <source>La cartella degli aggiornamenti è modificabile da altri utenti: %1</source>
        <translation>The updates folder can be modified by other users: %1</translation>
    </message>
    <message>
        <source>Cartella di installazione non disponibile</source>
        <translation>Installation folder not available</translation>
    </message>
    <message>
        <source>L&apos;installer scaricato manca o è cambiato</source>
        <translation>The downloaded installer is missing or has changed</translation>
    </message>
    <message>
        <source>L&apos;installer non è firmato</source>
        <translation>The installer is not signed</translation>
    </message>
    <message>
        <source>Firma dell&apos;installer non scaricata</source>
        <translation>Installer signature not downloaded</translation>
    </message>
    <message>
        <source>Firma dell&apos;installer non salvata</source>
        <translation>Installer signature not saved</translation>
    </message>
    <message>
        <source>La firma dell&apos;installer non è valida</source>
        <translation>The installer&apos;s signature is not valid</translation>
    </message>
    <message>
        <source>L&apos;installer è firmato da un firmatario sconosciuto</source>
        <translation>The installer is signed by an unknown signer</translation>
    </message>
    <message>
        <source>Nessun firmatario fidato configurato</source>
        <translation>No trusted signer configured</translation>
    </message>
    <message>
        <source>Verifica della firma non riuscita</source>
        <translation>Signature check failed</translation>
    </message>
    <message>
        <source>Estrazione dell&apos;aggiornamento non riuscita</source>
        <translation>Extracting the update failed</translation>
    </message>
    <message>
        <source>Il programma da avviare non fa parte dello scaricamento: %1</source>
        <translation>The program to start is not part of the download: %1</translation>
    </message>
    <message>
        <source>Avvio dell&apos;installer non riuscito: %1</source>
        <translation>Installer start failed: %1</translation>
    </message>
    <message>
        <source>connessione rifiutata dal server</source>
        <translation>connection refused by the server</translation>
    </message>
    <message>
        <source>connessione chiusa dal server</source>
        <translation>connection closed by the server</translation>
    </message>
    <message>
        <source>server non trovato</source>
        <translation>server not found</translation>
    </message>
    <message>
        <source>il server non ha risposto in tempo</source>
        <translation>the server did not answer in time</translation>
    </message>
    <message>
        <source>connessione sicura non riuscita: certificato del server non valido</source>
        <translation>secure connection failed: invalid server certificate</translation>
    </message>
    <message>
        <source>rete non raggiungibile</source>
        <translation>network unreachable</translation>
    </message>
    <message>
        <source>errore del proxy</source>
        <translation>proxy error</translation>
    </message>
    <message>
        <source>file non trovato sul server</source>
        <translation>file not found on the server</translation>
    </message>
    <message>
        <source>accesso negato dal server</source>
        <translation>access denied by the server</translation>
    </message>
    <message>
        <source>errore del server</source>
        <translation>server error</translation>
    </message>
    <message>
        <source>errore di rete (%1)</source>
        <translation>network error (%1)</translation>
    </message>
</context>
<context>
    <name>CheckUpdateDlg</name>
    <message>
        <source>Annulla</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Chiudi</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Recupero lista aggiornamenti...</source>
        <translation>Fetching the list of updates...</translation>
    </message>
    <message>
        <source>Scaricamento componenti aggiuntivi...</source>
        <translation>Downloading additional components...</translation>
    </message>
    <message>
        <source>Aggiornamento componenti in corso...</source>
        <translation>Updating components...</translation>
    </message>
</context>
<context>
    <name>DlgContactEdit</name>
    <message>
        <source>Dati mancanti</source>
        <translation>Missing data</translation>
    </message>
    <message>
        <source>Per salvare il contatto è necessario riempire i campi obbligatori.</source>
        <translation>To save the contact, fill in the required fields.</translation>
    </message>
    <message>
        <source>Errore di inserimento</source>
        <translation>Input error</translation>
    </message>
    <message>
        <source>Il valore di contatto inserito non è valido.
Prego correggere il valore.</source>
        <translation>The contact value entered is not valid.
Please correct the value.</translation>
    </message>
</context>
<context>
    <name>DlgRedirect</name>
    <message>
        <source>Inserire il numero di redirezione</source>
        <translation>Enter the redirect number</translation>
    </message>
</context>
<context>
    <name>FileXferManager</name>
    <message>
        <source>nome di file o indirizzo non ammesso</source>
        <translation>file name or address not allowed</translation>
    </message>
    <message>
        <source>impossibile scrivere %1: %2</source>
        <translation>cannot write %1: %2</translation>
    </message>
    <message>
        <source>più dati dei %1 byte annunciati</source>
        <translation>more data than the %1 bytes announced</translation>
    </message>
    <message>
        <source>le impronte del file non sono quelle del server</source>
        <translation>the file&apos;s digests do not match the server&apos;s</translation>
    </message>
    <message>
        <source>impossibile spostare il file in %1</source>
        <translation>cannot move the file to %1</translation>
    </message>
</context>
<context>
    <name>LicenseAcceptanceDialog</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>Prego leggere e accettare la licenza d&apos;uso...</source>
        <translation>Please read and accept the licence agreement...</translation>
    </message>
    <message>
        <source>Impossibile aprire il file di licenza</source>
        <translation>Cannot open the licence file</translation>
    </message>
    <message>
        <source>Impossibile leggere il file di licenza</source>
        <translation>Cannot read the licence file</translation>
    </message>
</context>
<context>
    <name>ZPEngine</name>
    <message>
        <source>la cartella dei certificati %1 non esiste o non è leggibile</source>
        <translation>the certificate folder %1 does not exist or cannot be read</translation>
    </message>
    <message>
        <source>il motore SIP non può usare questo trasporto (codice %1)</source>
        <translation>the SIP engine cannot use this transport (code %1)</translation>
    </message>
    <message>
        <source>Il motore SIP ha restituito il seguente errore: %1</source>
        <translation>The SIP engine returned the following error: %1</translation>
    </message>
    <message>
        <source>Il protocollo di trasporto SIP &quot;%1&quot; non è supportato.
Il softphone non è stato avviato.</source>
        <translation>The SIP transport protocol &quot;%1&quot; is not supported.
The softphone has not been started.</translation>
    </message>
    <message>
        <source>Non è stato possibile attivare il trasporto SIP %1: %2
Il softphone non è stato avviato.</source>
        <translation>The SIP transport %1 could not be activated: %2
The softphone has not been started.</translation>
    </message>
    <message>
        <source>Non è stato trovato un device audio per il microfono valido.
Contattare l&apos;amministratore di sistema per correggere il problema.</source>
        <translation>No valid microphone audio device was found.
Contact your system administrator to fix the problem.</translation>
    </message>
    <message>
        <source>Il device audio per il microfono indicato nelle impostazioni non ha risposto correttamente.
Verrà utilizzato il microfono di default del sistema operativo.</source>
        <translation>The microphone audio device set in the settings did not respond correctly.
The operating system&apos;s default microphone will be used.</translation>
    </message>
    <message>
        <source>Non è stato trovato un device audio di ascolto valido.
Contattare l&apos;amministratore di sistema per correggere il problema.</source>
        <translation>No valid playback audio device was found.
Contact your system administrator to fix the problem.</translation>
    </message>
    <message>
        <source>Il device audio per l&apos;ascolto indicato nelle impostazioni non ha risposto correttamente.
Verrà utilizzato il device audio di default del sistema operativo.</source>
        <translation>The playback audio device set in the settings did not respond correctly.
The operating system&apos;s default audio device will be used.</translation>
    </message>
    <message>
        <source>Non è stato trovato un device audio per la suoneria valido.
Non sarà possibile sentire la suoneria.
Contattare l&apos;amministratore di sistema per correggere il problema.</source>
        <translation>No valid ringer audio device was found.
The ringtone will not be heard.
Contact your system administrator to fix the problem.</translation>
    </message>
    <message>
        <source>Il device audio per la suoneria indicato nelle impostazioni non ha risposto correttamente.
Verrà utilizzato il device audio di default del sistema operativo.</source>
        <translation>The ringer audio device set in the settings did not respond correctly.
The operating system&apos;s default audio device will be used.</translation>
    </message>
    <message>
        <source>Non ci sono più linee VoIP disponibili.</source>
        <translation>No more VoIP lines available.</translation>
    </message>
    <message>
        <source>Errore di comunicazione con il microfono.
La chiamata verrà interrotta.
Contattare l&apos;amministratore di sistema per correggere il problema.</source>
        <translation>Error communicating with the microphone.
The call will be ended.
Contact your system administrator to fix the problem.</translation>
    </message>
    <message>
        <source>Errore di comunicazione con la scheda audio. E&apos; impossibile riprodurre i suoni.
La chiamata verrà interrotta.
Contattare l&apos;amministratore di sistema per correggere il problema.</source>
        <translation>Error communicating with the sound card. Sounds cannot be played.
The call will be ended.
Contact your system administrator to fix the problem.</translation>
    </message>
</context>
<context>
    <name>ZPGui</name>
    <message>
        <source> - Chiusura applicazione</source>
        <translation> - Closing the application</translation>
    </message>
    <message>
        <source>Sei sicuro di voler chiudere l&apos;applicazione&lt;br&gt;</source>
        <translation>Are you sure you want to close the application&lt;br&gt;</translation>
    </message>
    <message>
        <source>?&lt;br&gt;Tutte chiamate in corso verranno interrotte.</source>
        <translation>?&lt;br&gt;All calls in progress will be cut off.</translation>
    </message>
    <message>
        <source>Si</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>&amp;Connetti a %1</source>
        <translation>&amp;Connect to %1</translation>
    </message>
    <message>
        <source>&amp;Disconnetti da %1</source>
        <translation>&amp;Disconnect from %1</translation>
    </message>
    <message>
        <source>Mi&amp;nimizza</source>
        <translation>Mi&amp;nimize</translation>
    </message>
    <message>
        <source>&amp;Ripristina</source>
        <translation>&amp;Restore</translation>
    </message>
    <message>
        <source>Impostazioni</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Invia &amp;log al supporto tecnico</source>
        <translation>Send &amp;log to technical support</translation>
    </message>
    <message>
        <source>&amp;Esci</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>Crea &amp;Report</source>
        <translation>Create &amp;Report</translation>
    </message>
    <message>
        <source>&amp;Pausa su tutte le code</source>
        <translation>&amp;Pause on all queues</translation>
    </message>
    <message>
        <source>Utente: NON CONNESSO</source>
        <translation>User: NOT CONNECTED</translation>
    </message>
    <message>
        <source>Stato Code: N/D</source>
        <translation>Queue status: N/A</translation>
    </message>
    <message>
        <source>%1 - Phone registrato</source>
        <translation>%1 - Phone registered</translation>
    </message>
    <message>
        <source>%1 - Phone non registrato</source>
        <translation>%1 - Phone not registered</translation>
    </message>
    <message>
        <source>%1 - disconnesso</source>
        <translation>%1 - disconnected</translation>
    </message>
    <message>
        <source>%1 - connesso</source>
        <translation>%1 - connected</translation>
    </message>
    <message>
        <source> - Inoltro attivo</source>
        <translation> - Forwarding on</translation>
    </message>
    <message>
        <source> - DND attivo</source>
        <translation> - DND on</translation>
    </message>
    <message>
        <source> - In pausa</source>
        <translation> - Paused</translation>
    </message>
    <message>
        <source> - Parz. In pausa</source>
        <translation> - Partly paused</translation>
    </message>
    <message>
        <source>Nuovo messaggio da </source>
        <translation>New message from </translation>
    </message>
    <message>
        <source>Nuova chiamata</source>
        <translation>New call</translation>
    </message>
    <message>
        <source>Attualmente si è impegnati in un&apos;altra conversazione.
Si desidera mettere in attesa la chiamata in corso e avviarne una nuova?</source>
        <translation>You are in another call.
Do you want to put the current call on hold and start a new one?</translation>
    </message>
    <message>
        <source>Attualmente si sta avviando un&apos;altra conversazione.
Si desidera chiudere la chiamata in corso e avviarne una nuova?</source>
        <translation>Another call is starting.
Do you want to close the current call and start a new one?</translation>
    </message>
    <message>
        <source>Inoltro di chiamata</source>
        <translation>Call forwarding</translation>
    </message>
    <message>
        <source>Numero a cui vuoi trasferire la chiamata:</source>
        <translation>Number to transfer the call to:</translation>
    </message>
    <message>
        <source>La chiamata in corso con %1 è stata parcheggiata sulla stanza di parcheggio %2 con un timeout di %3 secondi.</source>
        <translation>The call with %1 has been parked in parking slot %2 with a timeout of %3 seconds.</translation>
    </message>
    <message>
        <source>Funzione non disponibile su questo telefono</source>
        <translation>Function not available on this phone</translation>
    </message>
    <message>
        <source>Digita il numero 
a cui trasferire</source>
        <translation>Type the number 
to transfer to</translation>
    </message>
    <message>
        <source>Digita il numero a cui trasferire</source>
        <translation>Type the number to transfer to</translation>
    </message>
    <message>
        <source>Trasferimento cieco di chiamata</source>
        <translation>Blind call transfer</translation>
    </message>
    <message>
        <source>Trasferimento chiamata con offerta</source>
        <translation>Attended call transfer</translation>
    </message>
    <message>
        <source>Inserire il numero a cui trasferire la chiamata:</source>
        <translation>Enter the number to transfer the call to:</translation>
    </message>
    <message>
        <source>Interno occupato</source>
        <translation>Extension busy</translation>
    </message>
    <message>
        <source>L&apos;interno %1 a cui si vuole inoltrare la chiamata è occupato.
Si desidera comunque procedere all&apos;inoltro?</source>
        <translation>Extension %1, to which you want to forward the call, is busy.
Do you want to forward it anyway?</translation>
    </message>
    <message>
        <source>L&apos;utente %1 si è liberato.
Clicca sul pulsante per chiamarlo.</source>
        <translation>User %1 is free now.
Click the button to call them.</translation>
    </message>
    <message>
        <source>Clicca sul pulsante per chiamare
%1 (chiamata esterna)</source>
        <translation>Click the button to call
%1 (external call)</translation>
    </message>
    <message>
        <source>Off line</source>
        <translation>Offline</translation>
    </message>
    <message>
        <source>Sono presenti %1 nuovi messaggi in segreteria</source>
        <translation>There are %1 new voicemail messages</translation>
    </message>
    <message>
        <source>Nessun nuovo messaggio in segreteria</source>
        <translation>No new voicemail messages</translation>
    </message>
    <message>
        <source>Casella vocale - %1 nuovi messaggi in segreteria</source>
        <translation>Voicemail - %1 new messages</translation>
    </message>
    <message>
        <source>Casella vocale - Nessun nuovo messaggio in segreteria</source>
        <translation>Voicemail - No new messages</translation>
    </message>
    <message>
        <source>SMS correttamente inviato</source>
        <translation>SMS sent</translation>
    </message>
    <message>
        <source>SMS a %1 non inviato: %2</source>
        <translation>SMS to %1 not sent: %2</translation>
    </message>
    <message>
        <source>nessuna connessione al server CTI</source>
        <translation>no connection to the CTI server</translation>
    </message>
    <message>
        <source>il server CTI non ha risposto</source>
        <translation>the CTI server did not answer</translation>
    </message>
    <message>
        <source>rifiutato dal server CTI</source>
        <translation>refused by the CTI server</translation>
    </message>
    <message>
        <source>connessione al server CTI interrotta</source>
        <translation>connection to the CTI server lost</translation>
    </message>
    <message>
        <source>nessun destinatario</source>
        <translation>no recipient</translation>
    </message>
    <message>
        <source>la richiesta non è stata inviata al server CTI</source>
        <translation>the request was not sent to the CTI server</translation>
    </message>
    <message>
        <source>T</source>
        <translation>T</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>First name</translation>
    </message>
    <message>
        <source>Cognome</source>
        <translation>Last name</translation>
    </message>
    <message>
        <source>Azienda</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Reparto</source>
        <translation>Department</translation>
    </message>
    <message>
        <source>Contatto personale</source>
        <translation>Personal contact</translation>
    </message>
    <message>
        <source>Contatto Outlook</source>
        <translation>Outlook contact</translation>
    </message>
    <message>
        <source>Contatto aziendale</source>
        <translation>Company contact</translation>
    </message>
    <message>
        <source>numero fisso %1</source>
        <translation>landline %1</translation>
    </message>
    <message>
        <source>cellulare %1</source>
        <translation>mobile %1</translation>
    </message>
    <message>
        <source>interno %1</source>
        <translation>extension %1</translation>
    </message>
    <message>
        <source>indirizzo email %1</source>
        <translation>email address %1</translation>
    </message>
    <message>
        <source>Importazione contatti in corso...</source>
        <translation>Importing contacts...</translation>
    </message>
    <message>
        <source>Rubrica troppo grande: il server l&apos;ha inviata ma non è stato possibile caricarla. Rivolgersi all&apos;amministratore del centralino.</source>
        <translation>Phonebook too large: the server sent it but it could not be loaded. Please contact the PBX administrator.</translation>
    </message>
    <message>
        <source>Aggiungi nuovo contatto</source>
        <translation>Add new contact</translation>
    </message>
    <message>
        <source>Non ancora sincronizzato sul server.</source>
        <translation>Not yet synchronised with the server.</translation>
    </message>
    <message>
        <source>La modifica del contatto non sara&apos; disponibile fino 
alla prossima sincronizzazione dei contatti con %1.</source>
        <translation>The contact cannot be edited until 
the next contact synchronisation with %1.</translation>
    </message>
    <message>
        <source>C</source>
        <translation>C</translation>
    </message>
    <message>
        <source>Num</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>Pref.</source>
        <translation>Fav.</translation>
    </message>
    <message>
        <source>Stato CTI</source>
        <translation>CTI status</translation>
    </message>
    <message>
        <source>Stato telefono</source>
        <translation>Phone status</translation>
    </message>
    <message>
        <source>Numero</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>Preferito</source>
        <translation>Favourite</translation>
    </message>
    <message>
        <source>Interno %1 %2</source>
        <translation>Extension %1 %2</translation>
    </message>
    <message>
        <source>IO</source>
        <translation>ME</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Durata</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>Direzione della chiamata</source>
        <translation>Call direction</translation>
    </message>
    <message>
        <source>Contatto</source>
        <translation>Contact</translation>
    </message>
    <message>
        <source>num. non valido</source>
        <translation>invalid no.</translation>
    </message>
    <message>
        <source>%1 gg. %2:%3:%4</source>
        <translation>%1 d. %2:%3:%4</translation>
    </message>
    <message>
        <source>%1:%2:%3</source>
        <translation>%1:%2:%3</translation>
    </message>
    <message>
        <source>%1 min %2 sec</source>
        <translation>%1 min %2 sec</translation>
    </message>
    <message>
        <source>%1 sec</source>
        <translation>%1 sec</translation>
    </message>
    <message>
        <source>%1 con %2 (%3) in data %4 durata %5</source>
        <translation>%1 with %2 (%3) on %4, duration %5</translation>
    </message>
    <message>
        <source>Filtro Registro Chiamate</source>
        <translation>Call history filter</translation>
    </message>
    <message>
        <source>&amp;Chiama: %1</source>
        <translation>&amp;Call: %1</translation>
    </message>
    <message>
        <source>Invia &amp;SMS: %1</source>
        <translation>Send &amp;SMS: %1</translation>
    </message>
    <message>
        <source>&amp;Inoltra a: %1</source>
        <translation>&amp;Forward to: %1</translation>
    </message>
    <message>
        <source>&amp;Trasferisci con offerta: %1</source>
        <translation>&amp;Attended transfer: %1</translation>
    </message>
    <message>
        <source>Copia &amp;numero: %1</source>
        <translation>Copy &amp;number: %1</translation>
    </message>
    <message>
        <source>&amp;Aggiungi alla rubrica: %1</source>
        <translation>&amp;Add to the phone book: %1</translation>
    </message>
    <message>
        <source>Invia &amp;email: %1</source>
        <translation>Send &amp;email: %1</translation>
    </message>
    <message>
        <source>C&amp;hat: %1</source>
        <translation>C&amp;hat: %1</translation>
    </message>
    <message>
        <source>&amp;Annulla prenotazione chiamata</source>
        <translation>&amp;Cancel call booking</translation>
    </message>
    <message>
        <source>&amp;Prenota chiamata</source>
        <translation>&amp;Book call</translation>
    </message>
    <message>
        <source>&amp;Preleva: %1</source>
        <translation>&amp;Pick up: %1</translation>
    </message>
    <message>
        <source>&amp;Modifica il contatto: %1</source>
        <translation>&amp;Edit the contact: %1</translation>
    </message>
    <message>
        <source>&amp;Elimina il contatto: %1</source>
        <translation>&amp;Delete the contact: %1</translation>
    </message>
    <message>
        <source> - Invio SMS</source>
        <translation> - Send SMS</translation>
    </message>
    <message>
        <source>Aggiorna contatto</source>
        <translation>Update contact</translation>
    </message>
    <message>
        <source>Cancellazione contatto</source>
        <translation>Delete contact</translation>
    </message>
    <message>
        <source>Sei sicuro di cancellare il contatto %1?</source>
        <translation>Do you really want to delete the contact %1?</translation>
    </message>
    <message>
        <source>Stato Code: ATTIVE</source>
        <translation>Queue status: ACTIVE</translation>
    </message>
    <message>
        <source>Stato Code: IN PAUSA</source>
        <translation>Queue status: PAUSED</translation>
    </message>
    <message>
        <source>Stato Code: PARZ.IN PAUSA</source>
        <translation>Queue status: PARTLY PAUSED</translation>
    </message>
    <message>
        <source>Metti in pausa su tutte le code</source>
        <translation>Pause on all queues</translation>
    </message>
    <message>
        <source>Annulla pausa su tutte le code</source>
        <translation>Resume all queues</translation>
    </message>
    <message>
        <source>Supervisor Panel</source>
        <translation>Supervisor Panel</translation>
    </message>
    <message>
        <source>Do Not Disturb</source>
        <translation>Do Not Disturb</translation>
    </message>
    <message>
        <source>Do Not Disturb attivo</source>
        <translation>Do Not Disturb on</translation>
    </message>
    <message>
        <source>Inoltro incondizionato</source>
        <translation>Unconditional forwarding</translation>
    </message>
    <message>
        <source>Inoltro incondizionato attivo su %1</source>
        <translation>Unconditional forwarding on to %1</translation>
    </message>
    <message>
        <source>Inoltro incondizionato attivo</source>
        <translation>Unconditional forwarding on</translation>
    </message>
    <message>
        <source>Inoltro incondizionato non attivo</source>
        <translation>Unconditional forwarding off</translation>
    </message>
    <message>
        <source>Servizio Fork To Mobile</source>
        <translation>Fork To Mobile service</translation>
    </message>
    <message>
        <source>Servizio Fork To Mobile non disponibile</source>
        <translation>Fork To Mobile service not available</translation>
    </message>
    <message>
        <source>Fork To Mobile attivo: %1</source>
        <translation>Fork To Mobile on: %1</translation>
    </message>
    <message>
        <source>Fork To Mobile attivo - numero associato %1</source>
        <translation>Fork To Mobile on - associated number %1</translation>
    </message>
    <message>
        <source>Fork To Mobile non attivo: %1</source>
        <translation>Fork To Mobile off: %1</translation>
    </message>
    <message>
        <source>Fork To Mobile non attivo - numero associato %1</source>
        <translation>Fork To Mobile off - associated number %1</translation>
    </message>
    <message>
        <source>Casella vocale</source>
        <translation>Voicemail</translation>
    </message>
    <message>
        <source>Servizio Audioconferenza</source>
        <translation>Audio conference service</translation>
    </message>
    <message>
        <source>Invia SMS</source>
        <translation>Send SMS</translation>
    </message>
    <message>
        <source>Errore</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Il campo contenente il numero verso cui redirigere la chiamata non può essere vuoto.</source>
        <translation>The field with the number to redirect the call to cannot be empty.</translation>
    </message>
    <message>
        <source>CallCenter report</source>
        <translation>Call center report</translation>
    </message>
    <message>
        <source>Il report CallCenter richiesto è stato creato in
%1</source>
        <translation>The requested call center report was created in
%1</translation>
    </message>
    <message>
        <source>Si è verificato un errore durante la creazione del report CallCenter.
Errore: %1</source>
        <translation>An error occurred while creating the call center report.
Error: %1</translation>
    </message>
    <message>
        <source>Scrittura incompleta del file</source>
        <translation>Incomplete file write</translation>
    </message>
    <message>
        <source>Invio log %1</source>
        <translation>%1 log</translation>
    </message>
    <message>
        <source>Log in allegato</source>
        <translation>Log attached</translation>
    </message>
    <message>
        <source>%1 - connessione in corso...</source>
        <translation>%1 - connecting...</translation>
    </message>
    <message>
        <source>%1 - disconnessione in corso...</source>
        <translation>%1 - disconnecting...</translation>
    </message>
    <message>
        <source>Versione PBX non compatibile</source>
        <translation>Incompatible PBX version</translation>
    </message>
    <message>
        <source>Questa versione di %1 richiede che su %2 sia presente una versione firmware uguale o superiore alla %3.%4.%5.
Il programma verrà chiuso.</source>
        <translation>This version of %1 requires firmware version %3.%4.%5 or later on %2.
The program will close.</translation>
    </message>
    <message>
        <source>Pannello supervisore</source>
        <translation>Supervisor panel</translation>
    </message>
    <message>
        <source>Pannello supervisore non disponibile</source>
        <translation>Supervisor panel not available</translation>
    </message>
    <message>
        <source>Servizio Fork To Mobile non configurato</source>
        <translation>Fork To Mobile service not configured</translation>
    </message>
    <message>
        <source>Do Not Disturb non attivo</source>
        <translation>Do Not Disturb off</translation>
    </message>
    <message>
        <source>Servizio Invia SMS non disponibile</source>
        <translation>Send SMS service not available</translation>
    </message>
    <message>
        <source>Utente: CONNESSO</source>
        <translation>User: CONNECTED</translation>
    </message>
    <message>
        <source>Aggiungi contatto</source>
        <translation>Add contact</translation>
    </message>
    <message>
        <source>Aggiunta contatto non supportata dalla versione di %1 a cui si è attualmente connessi.</source>
        <translation>Adding contacts is not supported by the version of %1 you are connected to.</translation>
    </message>
    <message>
        <source>Connesso a %1 in modalità %2</source>
        <translation>Connected to %1 in %2 mode</translation>
    </message>
    <message>
        <source>Errore autenticazione</source>
        <translation>Authentication error</translation>
    </message>
    <message>
        <source>Username o password errati, modificarli per connettersi</source>
        <translation>Wrong user name or password; change them to connect</translation>
    </message>
    <message>
        <source>La connessione con %1 è stata chiusa. 
Motivo: %2</source>
        <translation>The connection with %1 has been closed. 
Reason: %2</translation>
    </message>
    <message>
        <source>Impossibile connettersi a %1. 
Motivo: %2</source>
        <translation>Unable to connect to %1. 
Reason: %2</translation>
    </message>
    <message>
        <source>La versione dell&apos;applicazione utilizzata non è supportata dal server. 
Per proseguire è necessario aggiornare l&apos;applicazione!</source>
        <translation>The version of the application in use is not supported by the server. 
To continue, the application must be updated!</translation>
    </message>
    <message>
        <source>Username o password errati</source>
        <translation>Wrong user name or password</translation>
    </message>
    <message>
        <source>Nome del server sconosciuto.
Controllare le impostazioni di rete</source>
        <translation>Unknown server name.
Check the network settings</translation>
    </message>
    <message>
        <source>Indirizzo di rete non permesso</source>
        <translation>Network address not allowed</translation>
    </message>
    <message>
        <source>Connessione rifiutata dal server</source>
        <translation>Connection refused by the server</translation>
    </message>
    <message>
        <source>Server non trovato</source>
        <translation>Server not found</translation>
    </message>
    <message>
        <source>Accesso alla rete negato</source>
        <translation>Network access denied</translation>
    </message>
    <message>
        <source>Il server non ha risposto in tempo</source>
        <translation>The server did not answer in time</translation>
    </message>
    <message>
        <source>Rete non raggiungibile</source>
        <translation>Network unreachable</translation>
    </message>
    <message>
        <source>Il server non risponde più</source>
        <translation>The server no longer answers</translation>
    </message>
    <message>
        <source>Connessione chiusa dal server</source>
        <translation>Connection closed by the server</translation>
    </message>
    <message>
        <source>Nessun interno associato all&apos;utente</source>
        <translation>No extension is associated with the user</translation>
    </message>
    <message>
        <source>L&apos;utente non ha i permessi per il client CTI</source>
        <translation>The user is not allowed to use the CTI client</translation>
    </message>
    <message>
        <source>Configurazione del server non valida</source>
        <translation>Invalid server configuration</translation>
    </message>
    <message>
        <source>Indirizzo di reindirizzamento incompleto</source>
        <translation>Incomplete redirect address</translation>
    </message>
    <message>
        <source>Errore di connessione</source>
        <translation>Connection error</translation>
    </message>
    <message>
        <source>Connessione sicura non riuscita: il certificato del server non è affidabile</source>
        <translation>Secure connection failed: the server&apos;s certificate is not trusted</translation>
    </message>
    <message>
        <source>Connessione sicura non riuscita: il certificato del server è scaduto o non ancora valido</source>
        <translation>Secure connection failed: the server&apos;s certificate has expired or is not yet valid</translation>
    </message>
    <message>
        <source>Connessione sicura non riuscita: il certificato del server è intestato a un altro nome</source>
        <translation>Secure connection failed: the server&apos;s certificate is issued to another name</translation>
    </message>
    <message>
        <source>Connessione sicura non riuscita: il certificato del server è stato revocato</source>
        <translation>Secure connection failed: the server&apos;s certificate has been revoked</translation>
    </message>
    <message>
        <source>Connessione sicura non riuscita</source>
        <translation>Secure connection failed</translation>
    </message>
    <message>
        <source>Coda:</source>
        <translation>Queue:</translation>
    </message>
    <message>
        <source>Gruppo:</source>
        <translation>Group:</translation>
    </message>
    <message>
        <source>Chiamata in arrivo da:
%1</source>
        <translation>Incoming call from:
%1</translation>
    </message>
    <message>
        <source>Click-to-Call verso:
%1</source>
        <translation>Click-to-Call to:
%1</translation>
    </message>
    <message>
        <source>SCONOSCIUTO</source>
        <translation>UNKNOWN</translation>
    </message>
    <message>
        <source>Nuova versione disponibile: %1
Aggiornare ora?</source>
        <translation>New version available: %1
Update now?</translation>
    </message>
    <message>
        <source>Aggiornamento fallito</source>
        <translation>Update failed</translation>
    </message>
    <message>
        <source>scaricamento dell&apos;aggiornamento non riuscito</source>
        <translation>downloading the update failed</translation>
    </message>
    <message>
        <source>avvio dell&apos;installazione non riuscito</source>
        <translation>starting the installation failed</translation>
    </message>
    <message>
        <source>Si è verificato un errore durante l&apos;aggiornamento di %1.
Contattare l&apos;amministratore di sistema.
Errore: %2</source>
        <translation>An error occurred while updating %1.
Contact your system administrator.
Error: %2</translation>
    </message>
    <message>
        <source>Nuove chiamate perse</source>
        <translation>New missed calls</translation>
    </message>
    <message>
        <source>%1 - Selezione account</source>
        <translation>%1 - Account selection</translation>
    </message>
    <message>
        <source>Per proseguire è necessario selezionare l&apos;account da utilizzare.</source>
        <translation>To continue, select the account to use.</translation>
    </message>
    <message>
        <source>Nessun account selezionato</source>
        <translation>No account selected</translation>
    </message>
    <message>
        <source>Non è stato selezionato alcun account, verrai disconnesso.</source>
        <translation>No account has been selected; you will be disconnected.</translation>
    </message>
    <message>
        <source>Interno %1</source>
        <translation>Extension %1</translation>
    </message>
    <message>
        <source>ZCTI Pro - Versione firmware non compatibile</source>
        <translation>ZCTI Pro - Incompatible firmware version</translation>
    </message>
    <message>
        <source>Il telefono %1 associato a questa identità ha un firmware la cui versione non consente l&apos;uso delle API specifiche. 
E&apos; necessario che il telefono abbia una versione firmware superiore o uguale alla 8.7.3.
 Il ZCTI Pro funzionerà senza supporto avanzato.</source>
        <translation>The phone %1 associated with this identity has a firmware version that does not allow the use of the specific APIs. 
The phone needs firmware version 8.7.3 or later.
 ZCTI Pro will work without advanced support.</translation>
    </message>
    <message>
        <source>Errore di autenticazione sul telefono associato.
Contatta l&apos;amministratore del PBX.</source>
        <translation>Authentication error on the associated phone.
Contact the PBX administrator.</translation>
    </message>
    <message>
        <source>Tel. associato: %1</source>
        <translation>Associated phone: %1</translation>
    </message>
    <message>
        <source>Le impostazioni della centrale sono cambiate. Per usarle disconnettersi e riconnettersi.</source>
        <translation>The PBX settings have changed. To use them, disconnect and connect again.</translation>
    </message>
    <message>
        <source>Telefono registrato</source>
        <translation>Phone registered</translation>
    </message>
    <message>
        <source>Telefono non registrato</source>
        <translation>Phone not registered</translation>
    </message>
    <message>
        <source>Avvia chiamata</source>
        <translation>Start call</translation>
    </message>
    <message>
        <source>Avvia chiamata - telefono non registrato</source>
        <translation>Start call - phone not registered</translation>
    </message>
    <message>
        <source>Telefono non registrato: la connessione sicura (TLS) con il centralino non è riuscita: %1.</source>
        <translation>Phone not registered: the secure (TLS) connection to the PBX failed: %1.</translation>
    </message>
    <message>
        <source>Telefono non registrato: nessuna rete o nessun server dei nomi (DNS) raggiungibile. Nuovo tentativo in corso.</source>
        <translation>Phone not registered: no network or no name server (DNS) can be reached. Trying again.</translation>
    </message>
    <message>
        <source>Telefono non registrato: il centralino non risponde. Nuovo tentativo in corso.</source>
        <translation>Phone not registered: the PBX is not answering. Trying again.</translation>
    </message>
    <message>
        <source>Telefono non registrato: il centralino ha rifiutato le credenziali (errore %1).</source>
        <translation>Phone not registered: the PBX refused the credentials (error %1).</translation>
    </message>
    <message>
        <source>Telefono non registrato: il centralino ha risposto con l&apos;errore %1. Nuovo tentativo in corso.</source>
        <translation>Phone not registered: the PBX answered with error %1. Trying again.</translation>
    </message>
    <message>
        <source>il certificato del centralino non è firmato da un&apos;autorità attendibile</source>
        <translation>the PBX&apos;s certificate is not signed by a trusted authority</translation>
    </message>
    <message>
        <source>il certificato del centralino è scaduto</source>
        <translation>the PBX&apos;s certificate has expired</translation>
    </message>
    <message>
        <source>il certificato del centralino non è ancora valido</source>
        <translation>the PBX&apos;s certificate is not valid yet</translation>
    </message>
    <message>
        <source>il certificato del centralino è intestato a un altro server</source>
        <translation>the PBX&apos;s certificate names another server</translation>
    </message>
    <message>
        <source>il certificato del centralino non è valido</source>
        <translation>the PBX&apos;s certificate is not valid</translation>
    </message>
    <message>
        <source>il centralino non offre una versione di TLS o una cifratura sicura</source>
        <translation>the PBX offers no secure TLS version or cipher</translation>
    </message>
    <message>
        <source>il centralino ha interrotto la negoziazione</source>
        <translation>the PBX broke off the negotiation</translation>
    </message>
    <message>
        <source>la negoziazione non è andata a buon fine</source>
        <translation>the negotiation did not succeed</translation>
    </message>
    <message>
        <source>Errore critico</source>
        <translation>Critical error</translation>
    </message>
    <message>
        <source>Il motore SIP ha restituito il seguente errore: %1</source>
        <translation>The SIP engine returned the following error: %1</translation>
    </message>
    <message>
        <source>%1 disconnessa</source>
        <translation>%1 disconnected</translation>
    </message>
    <message>
        <source>Richiesta errata</source>
        <translation>Bad request</translation>
    </message>
    <message>
        <source>Non autorizzato</source>
        <translation>Not authorised</translation>
    </message>
    <message>
        <source>Richiesta negata</source>
        <translation>Request denied</translation>
    </message>
    <message>
        <source>Numero non trovato</source>
        <translation>Number not found</translation>
    </message>
    <message>
        <source>Timeout richiesta</source>
        <translation>Request timed out</translation>
    </message>
    <message>
        <source>Temp. non disponibile</source>
        <translation>Temporarily unavailable</translation>
    </message>
    <message>
        <source>Occupato</source>
        <translation>Busy</translation>
    </message>
    <message>
        <source>Chat non connessa: il server ha rifiutato le credenziali</source>
        <translation>Chat not connected: the server refused the credentials</translation>
    </message>
    <message>
        <source>Chat non connessa: errore di connessione sicura</source>
        <translation>Chat not connected: secure connection failed</translation>
    </message>
</context>
<context>
    <name>ZSettingsDialog</name>
    <message>
        <source>Impostazioni</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Impostazioni CTI</source>
        <translation>CTI settings</translation>
    </message>
    <message>
        <source>Indirizzo PBX</source>
        <translation>PBX address</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>Username</translation>
    </message>
    <message>
        <source>username@domain</source>
        <translation>username@domain</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Mostra caratteri</source>
        <translation>Show characters</translation>
    </message>
    <message>
        <source>Modalità applicativa</source>
        <translation>Application mode</translation>
    </message>
    <message>
        <source>Selezionare la modalità di utilizzo</source>
        <translation>Choose how to use the application</translation>
    </message>
    <message>
        <source>CTI Free</source>
        <translation>CTI Free</translation>
    </message>
    <message>
        <source>CTI Pro</source>
        <translation>CTI Pro</translation>
    </message>
    <message>
        <source>CTI Phone</source>
        <translation>CTI Phone</translation>
    </message>
    <message>
        <source>Seleziona lingua</source>
        <translation>Choose language</translation>
    </message>
    <message>
        <source>Italiano</source>
        <translation>Italian</translation>
    </message>
    <message>
        <source>Inglese</source>
        <translation>English</translation>
    </message>
    <message>
        <source>Spagnolo</source>
        <translation>Spanish</translation>
    </message>
    <message>
        <source>Servizi</source>
        <translation>Services</translation>
    </message>
    <message>
        <source>Metti in pausa su tutte le code alla risposta di una chiamata di coda</source>
        <translation>Pause on every queue when answering a queue call</translation>
    </message>
    <message>
        <source>Abilita popup di ricezione chiamata</source>
        <translation>Show a pop-up for incoming calls</translation>
    </message>
    <message>
        <source>Importa i contatti di Microsoft Outlook</source>
        <translation>Import Microsoft Outlook contacts</translation>
    </message>
    <message>
        <source>Metti in pausa su tutte le code al logout</source>
        <translation>Pause on every queue at logout</translation>
    </message>
    <message>
        <source>Servizio Copy-to-call (solo per chiamare utenze esterne)</source>
        <translation>Copy-to-call service (outside numbers only)</translation>
    </message>
    <message>
        <source>Avvia minimizzato come icona di sistema</source>
        <translation>Start minimised to the system tray</translation>
    </message>
    <message>
        <source>Tasti di scelta rapida</source>
        <translation>Keyboard shortcuts</translation>
    </message>
    <message>
        <source>Chiamata rapida</source>
        <translation>Quick call</translation>
    </message>
    <message>
        <source>CTRL</source>
        <translation>CTRL</translation>
    </message>
    <message>
        <source>ALT</source>
        <translation>ALT</translation>
    </message>
    <message>
        <source>SHIFT</source>
        <translation>SHIFT</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>Lista account</source>
        <translation>Accounts</translation>
    </message>
    <message>
        <source>Seleziona l&apos;account da utilizzare:</source>
        <translation>Choose the account to use:</translation>
    </message>
    <message>
        <source>Azioni automatiche</source>
        <translation>Automatic actions</translation>
    </message>
    <message>
        <source>Comportamento sulle chiamate in ingresso</source>
        <translation>Behaviour on incoming calls</translation>
    </message>
    <message>
        <source>Aggiungi azione</source>
        <translation>Add action</translation>
    </message>
    <message>
        <source>Modifica azione</source>
        <translation>Edit action</translation>
    </message>
    <message>
        <source>Elimina azione</source>
        <translation>Delete action</translation>
    </message>
    <message>
        <source>Applica le azioni anche agli interni</source>
        <translation>Apply the actions to extensions too</translation>
    </message>
    <message>
        <source>Applica le azioni anche alle chiamate c2c</source>
        <translation>Apply the actions to c2c calls too</translation>
    </message>
    <message>
        <source>Applica le azioni anche alle chiamate uscenti</source>
        <translation>Apply the actions to outgoing calls too</translation>
    </message>
    <message>
        <source>Impostazioni azione</source>
        <translation>Action settings</translation>
    </message>
    <message>
        <source>Evento</source>
        <translation>Event</translation>
    </message>
    <message>
        <source>Ricezione di una chiamata</source>
        <translation>Incoming call</translation>
    </message>
    <message>
        <source>Risposta ad una chiamata</source>
        <translation>Call answered</translation>
    </message>
    <message>
        <source>Chiusura di una chiamata</source>
        <translation>Call ended</translation>
    </message>
    <message>
        <source>Tipologia di azione</source>
        <translation>Action type</translation>
    </message>
    <message>
        <source>Apri un url dinamico</source>
        <translation>Open a dynamic URL</translation>
    </message>
    <message>
        <source>Esegui un processo esterno</source>
        <translation>Run an external program</translation>
    </message>
    <message>
        <source>Azione</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>Inserisci campo</source>
        <translation>Insert field</translation>
    </message>
    <message>
        <source>Salva azione</source>
        <translation>Save action</translation>
    </message>
    <message>
        <source>Avanzate</source>
        <translation>Advanced</translation>
    </message>
    <message>
        <source>Aggiornamenti</source>
        <translation>Updates</translation>
    </message>
    <message>
        <source>Controlla aggiornamenti all&apos;avvio</source>
        <translation>Check for updates at start</translation>
    </message>
    <message>
        <source>Controlla aggiornamenti ogni (minuti)</source>
        <translation>Check for updates every (minutes)</translation>
    </message>
    <message>
        <source>CDR</source>
        <translation>CDR</translation>
    </message>
    <message>
        <source>Massimo intervallo visualizzazione (giorni)</source>
        <translation>Longest period shown (days)</translation>
    </message>
    <message>
        <source>Impostazioni Softphone</source>
        <translation>Softphone settings</translation>
    </message>
    <message>
        <source>Impostazioni SIP</source>
        <translation>SIP settings</translation>
    </message>
    <message>
        <source>SIP Registrar</source>
        <translation>SIP Registrar</translation>
    </message>
    <message>
        <source>SIP Proxy</source>
        <translation>SIP Proxy</translation>
    </message>
    <message>
        <source>Protocollo di trasporto</source>
        <translation>Transport protocol</translation>
    </message>
    <message>
        <source>Usa SIP Registrar locale</source>
        <translation>Use the local SIP registrar</translation>
    </message>
    <message>
        <source>Preferenze Codec Audio</source>
        <translation>Audio codec preferences</translation>
    </message>
    <message>
        <source>Certificati...</source>
        <translation>Certificates...</translation>
    </message>
    <message>
        <source>Impostazioni audio</source>
        <translation>Audio settings</translation>
    </message>
    <message>
        <source>Device per la suoneria</source>
        <translation>Ringtone device</translation>
    </message>
    <message>
        <source>Device per il microfono</source>
        <translation>Microphone device</translation>
    </message>
    <message>
        <source>Device per lo speaker</source>
        <translation>Speaker device</translation>
    </message>
    <message>
        <source>CTI vers. </source>
        <translation>CTI ver. </translation>
    </message>
    <message>
        <source>IN</source>
        <translation>IN</translation>
    </message>
    <message>
        <source>Chiamata in arrivo (squillo)</source>
        <translation>Incoming call (ringing)</translation>
    </message>
    <message>
        <source>RIS</source>
        <translation>ANS</translation>
    </message>
    <message>
        <source>FIN</source>
        <translation>END</translation>
    </message>
    <message>
        <source>Chiusura di una chiamata (riaggancio)</source>
        <translation>Call ended (hang-up)</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>Apri un Url personalizzato</source>
        <translation>Open a custom URL</translation>
    </message>
    <message>
        <source>EXE</source>
        <translation>EXE</translation>
    </message>
    <message>
        <source>Esegui un processo o uno script</source>
        <translation>Run a program or a script</translation>
    </message>
    <message>
        <source>E</source>
        <translation>E</translation>
    </message>
    <message>
        <source>Evento a cui collegare l&apos;azione</source>
        <translation>Event that starts the action</translation>
    </message>
    <message>
        <source>T.A.</source>
        <translation>A.T.</translation>
    </message>
    <message>
        <source>Tipologia di azione da avviare</source>
        <translation>Type of action to start</translation>
    </message>
    <message>
        <source>Dettaglio azione</source>
        <translation>Action details</translation>
    </message>
    <message>
        <source>Hash</source>
        <translation>Hash</translation>
    </message>
    <message>
        <source>Sembra che sia la prima volta che si esegue %1.
Prego inserire i dati di connessione a %2.</source>
        <translation>It seems this is the first time %1 is run.
Please enter the connection details for %2.</translation>
    </message>
    <message>
        <source>Salva</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>%1 vers. %2</source>
        <translation>%1 ver. %2</translation>
    </message>
    <message>
        <source>Se abilitato è possibile richiedere l&apos;avvio di una chiamata
semplicemente selezionando la stringa contenente il numero
e copiandola nella clipboard.
Una volta copiata la stringa l&apos;applicazione provvede in automatico
a rimuovere spazi e altri caratteri speciali
e chiede all&apos;utente conferma prima di avviare la chiamata.</source>
        <translation>When enabled, a call can be started
simply by selecting the text that holds the number
and copying it to the clipboard.
Once the text is copied, the application automatically
removes spaces and other special characters
and asks the user to confirm before starting the call.</translation>
    </message>
    <message>
        <source>Inserire password solo per cambiare la precedente</source>
        <translation>Enter a password only to change the previous one</translation>
    </message>
    <message>
        <source>Errore di indirizzamento</source>
        <translation>Addressing error</translation>
    </message>
    <message>
        <source>L&apos;indirizzo IP fornito per %1 non è in un formato valido.</source>
        <translation>The IP address given for %1 is not in a valid format.</translation>
    </message>
    <message>
        <source>L&apos;indirizzo IP fornito per il server SIP non è in un formato valido.</source>
        <translation>The IP address given for the SIP server is not in a valid format.</translation>
    </message>
    <message>
        <source>Account non in uso</source>
        <translation>Account not in use</translation>
    </message>
    <message>
        <source>L&apos;account selezionato non e&apos; utilizzato da nessun terminale.
Sei sicuro di volerlo utilizzare?</source>
        <translation>The selected account is not used by any terminal.
Do you really want to use it?</translation>
    </message>
    <message>
        <source>Account gia&apos; in uso</source>
        <translation>Account already in use</translation>
    </message>
    <message>
        <source>L&apos;account selezionato e&apos; gia&apos; utilizzato dal terminale:
%1.
Sei sicuro di volerlo utilizzare?</source>
        <translation>The selected account is already used by the terminal:
%1.
Do you really want to use it?</translation>
    </message>
    <message>
        <source>Modificati i parametri principali del ZCTI</source>
        <translation>The main ZCTI parameters have changed</translation>
    </message>
    <message>
        <source>Salva e riavvia</source>
        <translation>Save and restart</translation>
    </message>
    <message>
        <source>Cambiare i parametri del softphone richiede la chiusura di eventuali chiamate telefoniche in corso. Si è sicuri di voler applicare immediatamente le modifiche?</source>
        <translation>Changing the softphone parameters requires ending any calls in progress. Do you really want to apply the changes now?</translation>
    </message>
    <message>
        <source>I cambiamenti relativi alla tipologia di applicazione o alla lingua dell&apos;interfaccia saranno operativi al prossimo riavvio dell&apos;applicazione stessa. Si è sicuri di volere applicare immediatamente le modifiche e riavviare l&apos;applicazione?</source>
        <translation>Changes to the application type or the interface language take effect the next time the application starts. Do you really want to apply the changes now and restart the application?</translation>
    </message>
    <message>
        <source>Errore durante la copia dei seguenti certificati:&lt;br&gt;  </source>
        <translation>Error while copying the following certificates:&lt;br&gt;  </translation>
    </message>
    <message>
        <source>Sono stati aggiunti dei nuovi certificati; riavviare l&apos;applicativo per renderli operativi</source>
        <translation>New certificates have been added; restart the application to use them</translation>
    </message>
    <message>
        <source>Tasti di scelta rapida non validi</source>
        <translation>Invalid shortcuts</translation>
    </message>
    <message>
        <source>I seguenti tasti di scelta rapida non sono validi o non è stato possibile registrarli sul sistema: 

%1
Verranno ripristinati i valori precedenti.</source>
        <translation>The following shortcuts are not valid or could not be registered on the system: 

%1
The previous values will be restored.</translation>
    </message>
    <message>
        <source>Errore</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Il campo &quot;Azione&quot; non può essere vuoto</source>
        <translation>The &quot;Action&quot; field cannot be empty</translation>
    </message>
    <message>
        <source>Conferma cancellazione azione</source>
        <translation>Confirm action deletion</translation>
    </message>
    <message>
        <source>Si è sicuri di voler cancellare questa azione?</source>
        <translation>Do you really want to delete this action?</translation>
    </message>
</context>
<context>
    <name>ZctiAction</name>
    <message>
        <source>Numero del chiamante</source>
        <translation>Caller number</translation>
    </message>
    <message>
        <source>Nome del chiamante</source>
        <translation>Caller name</translation>
    </message>
    <message>
        <source>Azienda del chiamante</source>
        <translation>Caller company</translation>
    </message>
    <message>
        <source>Reparto del chiamante</source>
        <translation>Caller department</translation>
    </message>
    <message>
        <source>Numero interno</source>
        <translation>Extension number</translation>
    </message>
    <message>
        <source>Nome della coda</source>
        <translation>Queue name</translation>
    </message>
    <message>
        <source>ID della chiamata</source>
        <translation>Call ID</translation>
    </message>
    <message>
        <source>Numero chiamato</source>
        <translation>Called number</translation>
    </message>
    <message>
        <source>I campi della chiamata possono essere usati solo negli argomenti del processo, non nel nome del programma da avviare.</source>
        <translation>Call fields can be used only in the process arguments, not in the name of the program to start.</translation>
    </message>
    <message>
        <source>I campi della chiamata possono essere usati solo nel percorso e nei parametri dell&apos;url, non nello schema o nell&apos;host.</source>
        <translation>Call fields can be used only in the path and the parameters of the URL, not in the scheme or the host.</translation>
    </message>
    <message>
        <source>Nessun programma da avviare.</source>
        <translation>No program to start.</translation>
    </message>
    <message>
        <source>L&apos;url dell&apos;azione non è valido.</source>
        <translation>The action&apos;s URL is not valid.</translation>
    </message>
    <message>
        <source>Impossibile avviare l&apos;azione.</source>
        <translation>Unable to start the action.</translation>
    </message>
</context>
<context>
    <name>ZeltronaCTI</name>
    <message>
        <source>Offline</source>
        <translation>Offline</translation>
    </message>
    <message>
        <source>Stato Interno non disponibile</source>
        <translation>Extension state unavailable</translation>
    </message>
    <message>
        <source>L&apos;interno sta squillando</source>
        <translation>The extension is ringing</translation>
    </message>
    <message>
        <source>Interno in conversazione</source>
        <translation>Extension in a call</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>Online</translation>
    </message>
    <message>
        <source>Disponibile</source>
        <translation>Available</translation>
    </message>
    <message>
        <source>Fuori</source>
        <translation>Away</translation>
    </message>
    <message>
        <source>Occupato</source>
        <translation>Busy</translation>
    </message>
    <message>
        <source>Non disponibile</source>
        <translation>Unavailable</translation>
    </message>
    <message>
        <source>Interno libero</source>
        <translation>Extension free</translation>
    </message>
    <message>
        <source>Interno occupato</source>
        <translation>Extension busy</translation>
    </message>
    <message>
        <source>Interno in attesa</source>
        <translation>Extension on hold</translation>
    </message>
</context>
<context>
    <name>ZspMainWidget</name>
    <message>
        <source>Da:</source>
        <translation>From:</translation>
    </message>
    <message>
        <source>A:</source>
        <translation>To:</translation>
    </message>
    <message>
        <source>Personalizzato</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>Fai clic su una data per scegliere un periodo personalizzato</source>
        <translation>Click a date to choose a custom period</translation>
    </message>
    <message>
        <source>Utenti in coda</source>
        <translation>Users in queue</translation>
    </message>
    <message>
        <source>Ch. più antica</source>
        <translation>Oldest call</translation>
    </message>
    <message>
        <source>T.M. attesa</source>
        <translation>Avg. wait</translation>
    </message>
    <message>
        <source>Operatori</source>
        <translation>Operators</translation>
    </message>
    <message>
        <source>Ch. perse
(periodo)</source>
        <translation>Missed
(period)</translation>
    </message>
    <message>
        <source>Ch. servite
(periodo)</source>
        <translation>Answered
(period)</translation>
    </message>
    <message>
        <source>T.M. attesa
(periodo)</source>
        <translation>Avg. wait
(period)</translation>
    </message>
    <message>
        <source>T.M. conv.
(periodo)</source>
        <translation>Avg. talk
(period)</translation>
    </message>
    <message>
        <source>Operatori Disponibili/Occupati/In pausa/Non registrati</source>
        <translation>Operators available/busy/paused/not registered</translation>
    </message>
    <message>
        <source>T</source>
        <translation>T</translation>
    </message>
    <message>
        <source>Interno libero</source>
        <translation>Extension free</translation>
    </message>
    <message>
        <source>Interno in conversazione</source>
        <translation>Extension in a call</translation>
    </message>
    <message>
        <source>Interno occupato</source>
        <translation>Extension busy</translation>
    </message>
    <message>
        <source>L&apos;interno sta squillando</source>
        <translation>The extension is ringing</translation>
    </message>
    <message>
        <source>Interno in attesa</source>
        <translation>Extension on hold</translation>
    </message>
    <message>
        <source>Stato dell&apos;interno non disponibile</source>
        <translation>Extension status not available</translation>
    </message>
    <message>
        <source>Aggiungi </source>
        <translation>Add </translation>
    </message>
    <message>
        <source> alla coda </source>
        <translation> to the queue </translation>
    </message>
    <message>
        <source>Rimuovi </source>
        <translation>Remove </translation>
    </message>
    <message>
        <source> dalla coda </source>
        <translation> from the queue </translation>
    </message>
    <message>
        <source>Ultima ora</source>
        <translation>Last hour</translation>
    </message>
    <message>
        <source>Oggi</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>Ieri</source>
        <translation>Yesterday</translation>
    </message>
    <message>
        <source>Settimana corrente</source>
        <translation>Current week</translation>
    </message>
    <message>
        <source>Mese corrente</source>
        <translation>Current month</translation>
    </message>
    <message>
        <source>Mese precedente</source>
        <translation>Previous month</translation>
    </message>
    <message>
        <source>Ultimi 30gg</source>
        <translation>Last 30 days</translation>
    </message>
    <message>
        <source>Ultimi 60gg</source>
        <translation>Last 60 days</translation>
    </message>
    <message>
        <source>Ultimi 90gg</source>
        <translation>Last 90 days</translation>
    </message>
    <message>
        <source>Chiamate servite</source>
        <translation>Calls answered</translation>
    </message>
    <message>
        <source>Membership</source>
        <translation>Membership</translation>
    </message>
    <message>
        <source>Penalty</source>
        <translation>Penalty</translation>
    </message>
    <message>
        <source>Data dell&apos;ultimo cambio dello stato di pausa</source>
        <translation>Date of the last pause change</translation>
    </message>
    <message>
        <source>Data dell&apos;ultima chiamata servita</source>
        <translation>Date of the last call answered</translation>
    </message>
    <message>
        <source>Pausa</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Riattiva</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source>Interno:</source>
        <translation>Extension:</translation>
    </message>
    <message>
        <source>Account:</source>
        <translation>Account:</translation>
    </message>
    <message>
        <source>Penalty:</source>
        <translation>Penalty:</translation>
    </message>
    <message>
        <source>Aggiungi</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Aggiungi Operatore</source>
        <translation>Add operator</translation>
    </message>
    <message>
        <source>Periodo</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>CONFIGURA PERIODO</source>
        <translation>SET PERIOD</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Salva</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Dati incongruenti</source>
        <translation>Inconsistent data</translation>
    </message>
    <message>
        <source>La data di partenza del periodo di osservazione deve essere inferiore a quella di fine del periodo.</source>
        <translation>The start of the observation period must be before its end.</translation>
    </message>
</context>
<context>
    <name>dlgAuthentication</name>
    <message>
        <source>Autenticazione</source>
        <translation>Authentication</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>Username</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
</context>
<context>
    <name>dlgContactEdit</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>Aggiungi nuovo contatto</source>
        <translation>Add new contact</translation>
    </message>
    <message>
        <source>Aggiorna contatto</source>
        <translation>Update contact</translation>
    </message>
    <message>
        <source>Nome (*)</source>
        <translation>First name (*)</translation>
    </message>
    <message>
        <source>Cognome (*)</source>
        <translation>Last name (*)</translation>
    </message>
    <message>
        <source>Ente</source>
        <translation>Organisation</translation>
    </message>
    <message>
        <source>Reparto</source>
        <translation>Department</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Salva</source>
        <translation>Save</translation>
    </message>
</context>
<context>
    <name>dlgPasswordPrompt</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>Il file di configurazione non contiene password.&lt;br&gt;Inserire la password da utilizzare:</source>
        <translation>The configuration file holds no password.&lt;br&gt;Enter the password to use:</translation>
    </message>
</context>
<context>
    <name>dlgReportThreshold</name>
    <message>
        <source>Creazione report</source>
        <translation>Create report</translation>
    </message>
    <message>
        <source>Periodo del report</source>
        <translation>Report period</translation>
    </message>
    <message>
        <source>Soglie di monitoraggio (in secondi)</source>
        <translation>Monitoring thresholds (in seconds)</translation>
    </message>
    <message>
        <source>Sulle risposte</source>
        <translation>On answers</translation>
    </message>
    <message>
        <source>Sugli abbandoni</source>
        <translation>On abandoned calls</translation>
    </message>
    <message>
        <source>Scegli dove salvare il report</source>
        <translation>Choose where to save the report</translation>
    </message>
    <message>
        <source>Ultima ora</source>
        <translation>Last hour</translation>
    </message>
    <message>
        <source>Oggi</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>Ieri</source>
        <translation>Yesterday</translation>
    </message>
    <message>
        <source>Settimana corrente</source>
        <translation>Current week</translation>
    </message>
    <message>
        <source>Mese corrente</source>
        <translation>Current month</translation>
    </message>
    <message>
        <source>Mese precedente</source>
        <translation>Previous month</translation>
    </message>
    <message>
        <source>Ultimi 30gg</source>
        <translation>Last 30 days</translation>
    </message>
    <message>
        <source>Ultimi 60gg</source>
        <translation>Last 60 days</translation>
    </message>
    <message>
        <source>Ultimi 90gg</source>
        <translation>Last 90 days</translation>
    </message>
    <message>
        <source>I soglia</source>
        <translation>1st threshold</translation>
    </message>
    <message>
        <source>II soglia</source>
        <translation>2nd threshold</translation>
    </message>
    <message>
        <source>III soglia</source>
        <translation>3rd threshold</translation>
    </message>
    <message>
        <source>IV soglia</source>
        <translation>4th threshold</translation>
    </message>
    <message>
        <source>V soglia</source>
        <translation>5th threshold</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>You inserted a blank password, you&apos;ll need to change it in your settings in order to connect to PBX</source>
        <translation>You inserted a blank password, you&apos;ll need to change it in your settings in order to connect to PBX</translation>
    </message>
    <message>
        <source>&lt;html&gt;Attenzione: una copia di %1 &amp;egrave; gi&amp;agrave; in esecuzione&lt;/html&gt;</source>
        <translation>&lt;html&gt;Warning: a copy of %1 is already running&lt;/html&gt;</translation>
    </message>
</context>
<context>
    <name>wdgAccountItem</name>
    <message>
        <source>#wdgAccountItem { border-bottom: 1px solid lightgray; }
* { background: transparent; }
#lblAccount { font-weight: bold; font-family: &quot;Helvetica&quot;; }
#lblDevice, #lblUserAgent, #lblNote { font-style: italic; font-family: &quot;Helvetica&quot;; }
#lblMac { font-family: &quot;Helvetica&quot;; }</source>
        <translation>#wdgAccountItem { border-bottom: 1px solid lightgray; }
* { background: transparent; }
#lblAccount { font-weight: bold; font-family: &quot;Helvetica&quot;; }
#lblDevice, #lblUserAgent, #lblNote { font-style: italic; font-family: &quot;Helvetica&quot;; }
#lblMac { font-family: &quot;Helvetica&quot;; }</translation>
    </message>
    <message>
        <source>Account:</source>
        <translation>Account:</translation>
    </message>
    <message>
        <source>Device configurato:</source>
        <translation>Configured device:</translation>
    </message>
    <message>
        <source>Utilizzato da:</source>
        <translation>Used by:</translation>
    </message>
    <message>
        <source>Note:</source>
        <translation>Notes:</translation>
    </message>
    <message>
        <source>(nessuno)</source>
        <translation>(none)</translation>
    </message>
</context>
<context>
    <name>wdgActiveLine</name>
    <message>
        <source>Chiamata in corso</source>
        <translation>Call in progress</translation>
    </message>
    <message>
        <source>Coda: </source>
        <translation>Queue: </translation>
    </message>
    <message>
        <source>Trasferimento senza offerta</source>
        <translation>Unattended transfer</translation>
    </message>
    <message>
        <source>Annulla trasferimento</source>
        <translation>Cancel transfer</translation>
    </message>
    <message>
        <source>Trasferimento con offerta</source>
        <translation>Attended transfer</translation>
    </message>
    <message>
        <source>Parcheggio di chiamata</source>
        <translation>Park call</translation>
    </message>
    <message>
        <source>Messa in pausa</source>
        <translation>Hold</translation>
    </message>
    <message>
        <source>Registrazione chiamata</source>
        <translation>Record call</translation>
    </message>
    <message>
        <source>Termina chiamata</source>
        <translation>End call</translation>
    </message>
    <message>
        <source>Inoltra al cellulare</source>
        <translation>Forward to mobile</translation>
    </message>
    <message>
        <source>Chiudi</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Avvio chiamata...</source>
        <translation>Starting call...</translation>
    </message>
    <message>
        <source>Trasferimento a %1 in corso</source>
        <translation>Transferring to %1</translation>
    </message>
    <message>
        <source>Trasferimento in corso</source>
        <translation>Transfer in progress</translation>
    </message>
    <message>
        <source>Chiamata terminata</source>
        <translation>Call ended</translation>
    </message>
    <message>
        <source>Annulla trasferimento della chiamata</source>
        <translation>Cancel the call transfer</translation>
    </message>
    <message>
        <source>Completa trasferimento</source>
        <translation>Complete transfer</translation>
    </message>
    <message>
        <source>Converti in trasferimento senza offerta</source>
        <translation>Convert to unattended transfer</translation>
    </message>
    <message>
        <source> con </source>
        <translation> with </translation>
    </message>
    <message>
        <source>Trasferisci senza offerta</source>
        <translation>Transfer unattended</translation>
    </message>
</context>
<context>
    <name>wdgBalloonMessage</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Aggiorna ora&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Update now&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Ignora&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Ignore&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
</context>
<context>
    <name>wdgBookedLine</name>
    <message>
        <source>Clicca qui per riprendere la chiamata</source>
        <translation>Click here to resume the call</translation>
    </message>
    <message>
        <source>Chiamata prenotata</source>
        <translation>Call booked</translation>
    </message>
    <message>
        <source>Coda: </source>
        <translation>Queue: </translation>
    </message>
    <message>
        <source>Annulla prenotazione</source>
        <translation>Cancel booking</translation>
    </message>
</context>
<context>
    <name>wdgCdrFilter</name>
    <message>
        <source>Filtro Registro</source>
        <translation>History filter</translation>
    </message>
    <message>
        <source>Direzione</source>
        <translation>Direction</translation>
    </message>
    <message>
        <source>Entranti</source>
        <translation>Incoming</translation>
    </message>
    <message>
        <source>Uscenti</source>
        <translation>Outgoing</translation>
    </message>
    <message>
        <source>Origine (chiamate entranti)</source>
        <translation>Origin (incoming calls)</translation>
    </message>
    <message>
        <source>Interna</source>
        <translation>Internal</translation>
    </message>
    <message>
        <source>Esterna</source>
        <translation>External</translation>
    </message>
    <message>
        <source>Servizio</source>
        <translation>Service</translation>
    </message>
    <message>
        <source>Destinazione (chiamate entranti)</source>
        <translation>Destination (incoming calls)</translation>
    </message>
    <message>
        <source>Diretta</source>
        <translation>Direct</translation>
    </message>
    <message>
        <source>Gruppo</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>Coda</source>
        <translation>Queue</translation>
    </message>
    <message>
        <source>Stato</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Risposte</source>
        <translation>Answered</translation>
    </message>
    <message>
        <source>Non risposte</source>
        <translation>Unanswered</translation>
    </message>
    <message>
        <source>Mostra Tutto</source>
        <translation>Show all</translation>
    </message>
    <message>
        <source>Nascondi Tutto</source>
        <translation>Hide all</translation>
    </message>
    <message>
        <source>Solo Perse</source>
        <translation>Missed only</translation>
    </message>
    <message>
        <source>Ripristina</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Applica</source>
        <translation>Apply</translation>
    </message>
</context>
<context>
    <name>wdgChat</name>
    <message>
        <source>ZeltronaChat -  </source>
        <translation>ZeltronaChat -  </translation>
    </message>
    <message>
        <source>Nome Cognome</source>
        <translation>First Last</translation>
    </message>
    <message>
        <source>eventi</source>
        <translation>events</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Msg</source>
        <translation>Msg</translation>
    </message>
    <message>
        <source>Scrivi messaggio</source>
        <translation>Write a message</translation>
    </message>
    <message>
        <source>Chat: %1</source>
        <translation>Chat: %1</translation>
    </message>
    <message>
        <source>sta scrivendo...</source>
        <translation>is typing...</translation>
    </message>
    <message>
        <source>IO</source>
        <translation>ME</translation>
    </message>
    <message>
        <source>Invio Chat del </source>
        <translation>Chat of </translation>
    </message>
    <message>
        <source>Salva la chat su file</source>
        <translation>Save the chat to a file</translation>
    </message>
    <message>
        <source>File di testo (*.txt)</source>
        <translation>Text files (*.txt)</translation>
    </message>
    <message>
        <source>Impossibile salvare la chat: %1</source>
        <translation>Unable to save the chat: %1</translation>
    </message>
    <message>
        <source>Chat non connessa</source>
        <translation>Chat not connected</translation>
    </message>
    <message>
        <source>Chat non connessa: messaggio non inviato</source>
        <translation>Chat not connected: message not sent</translation>
    </message>
</context>
<context>
    <name>wdgChatMsg</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>IO</source>
        <translation>ME</translation>
    </message>
    <message>
        <source>00:00</source>
        <translation>00:00</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
</context>
<context>
    <name>wdgChatPanel</name>
    <message>
        <source>Nessuna chat selezionata</source>
        <translation>No chat selected</translation>
    </message>
</context>
<context>
    <name>wdgContactEntry</name>
    <message>
        <source>Contatto</source>
        <translation>Contact</translation>
    </message>
    <message>
        <source>es. 123 o mario.rossi@esempio.it</source>
        <translation>e.g. 123 or mario.rossi@example.com</translation>
    </message>
    <message>
        <source>Interno</source>
        <translation>Extension</translation>
    </message>
    <message>
        <source>Casa</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>Lavoro</source>
        <translation>Work</translation>
    </message>
    <message>
        <source>Cellulare</source>
        <translation>Mobile</translation>
    </message>
    <message>
        <source>Cellulare di lavoro</source>
        <translation>Work mobile</translation>
    </message>
    <message>
        <source>Fax</source>
        <translation>Fax</translation>
    </message>
    <message>
        <source>E-Mail</source>
        <translation>E-Mail</translation>
    </message>
</context>
<context>
    <name>wdgIncomingCallLine</name>
    <message>
        <source>Chiamata in arrivo</source>
        <translation>Incoming call</translation>
    </message>
    <message>
        <source>Coda: </source>
        <translation>Queue: </translation>
    </message>
    <message>
        <source>Rispondi</source>
        <translation>Answer</translation>
    </message>
    <message>
        <source>Rifiuta</source>
        <translation>Refuse</translation>
    </message>
    <message>
        <source>Inoltra chiamata</source>
        <translation>Forward call</translation>
    </message>
    <message>
        <source>Ignora</source>
        <translation>Ignore</translation>
    </message>
    <message>
        <source> da </source>
        <translation> from </translation>
    </message>
</context>
<context>
    <name>wdgInfoLineBase</name>
    <message>
        <source>Coda:</source>
        <translation>Queue:</translation>
    </message>
    <message>
        <source>Gruppo:</source>
        <translation>Group:</translation>
    </message>
    <message>
        <source>Ritorno da:</source>
        <translation>Returned from:</translation>
    </message>
</context>
<context>
    <name>wdgOnHoldLine</name>
    <message>
        <source>Clicca qui per riprendere la chiamata</source>
        <translation>Click here to resume the call</translation>
    </message>
    <message>
        <source>Chiamata in attesa</source>
        <translation>Call on hold</translation>
    </message>
    <message>
        <source>Coda: </source>
        <translation>Queue: </translation>
    </message>
    <message>
        <source>Riprendi chiamata</source>
        <translation>Resume call</translation>
    </message>
    <message>
        <source>Termina chiamata</source>
        <translation>End call</translation>
    </message>
    <message>
        <source>Inoltro al cellulare</source>
        <translation>Forward to mobile</translation>
    </message>
    <message>
        <source> da </source>
        <translation> from </translation>
    </message>
    <message>
        <source>SIP Account: %1</source>
        <translation>SIP Account: %1</translation>
    </message>
</context>
<context>
    <name>wdgProfileImage</name>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Messaggio personalizzato</source>
        <translation>Personal message</translation>
    </message>
</context>
<context>
    <name>wdgQueues</name>
    <message>
        <source>Code d&apos;attesa</source>
        <translation>Waiting queues</translation>
    </message>
    <message>
        <source>Coda d&apos;attesa </source>
        <translation>Waiting queue </translation>
    </message>
    <message>
        <source>Statistiche generali della coda</source>
        <translation>General queue statistics</translation>
    </message>
    <message>
        <source>Chiamate in coda</source>
        <translation>Calls in queue</translation>
    </message>
    <message>
        <source>Chiamate perse:</source>
        <translation>Calls missed:</translation>
    </message>
    <message>
        <source>Numero di utenti in coda</source>
        <translation>Number of users in queue</translation>
    </message>
    <message>
        <source>T. m. di convers. (sec):</source>
        <translation>Avg. talk time (sec):</translation>
    </message>
    <message>
        <source>T. m. di attesa (sec):</source>
        <translation>Avg. wait time (sec):</translation>
    </message>
    <message>
        <source>Chiamate lavorate:</source>
        <translation>Calls handled:</translation>
    </message>
    <message>
        <source>Statistiche personali</source>
        <translation>Personal statistics</translation>
    </message>
    <message>
        <source>Stato sulla coda: -</source>
        <translation>Queue status: -</translation>
    </message>
    <message>
        <source>Stato sulla coda: IN PAUSA</source>
        <translation>Queue status: PAUSED</translation>
    </message>
    <message>
        <source>Stato sulla coda: ATTIVO</source>
        <translation>Queue status: ACTIVE</translation>
    </message>
    <message>
        <source>Chiamate prese</source>
        <translation>Calls taken</translation>
    </message>
    <message>
        <source>Ultima chiamata:</source>
        <translation>Last call:</translation>
    </message>
    <message>
        <source>Stato pausa per account</source>
        <translation>Pause status per account</translation>
    </message>
    <message>
        <source>Pausa</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Riattiva</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source>Ultima chiamata servita in data: %1</source>
        <translation>Last call answered on: %1</translation>
    </message>
    <message>
        <source>Account:</source>
        <translation>Account:</translation>
    </message>
    <message>
        <source>stato:</source>
        <translation>status:</translation>
    </message>
    <message>
        <source>ATTIVO</source>
        <translation>ACTIVE</translation>
    </message>
    <message>
        <source>IN PAUSA</source>
        <translation>PAUSED</translation>
    </message>
</context>
<context>
    <name>wdgSms</name>
    <message>
        <source>Invio SMS</source>
        <translation>Send SMS</translation>
    </message>
    <message>
        <source>Destinatario: </source>
        <translation>Recipient: </translation>
    </message>
    <message>
        <source>Testo del messaggio</source>
        <translation>Message text</translation>
    </message>
    <message>
        <source>160 caratteri residui</source>
        <translation>160 characters left</translation>
    </message>
    <message>
        <source>Invia</source>
        <translation>Send</translation>
    </message>
    <message>
        <source> caratteri disponibili</source>
        <translation> characters left</translation>
    </message>
</context>
<context>
    <name>wdgVoicemailLine</name>
    <message>
        <source>Mittente</source>
        <translation>Sender</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Scaricamento&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Download&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>2010-08-08 15:54</source>
        <translation>2010-08-08 15:54</translation>
    </message>
    <message>
        <source>00:14</source>
        <translation>00:14</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>Errore!</source>
        <translation>Error!</translation>
    </message>
    <message>
        <source>Impossibile scaricare il messaggio vocale</source>
        <translation>Unable to download the voice message</translation>
    </message>
    <message>
        <source>Download non riuscito</source>
        <translation>Download failed</translation>
    </message>
</context>
<context>
    <name>wdgZeltronaPhone</name>
    <message>
        <source>ZeltronaCTI Free</source>
        <translation>ZeltronaCTI Free</translation>
    </message>
    <message>
        <source>4</source>
        <translation>4</translation>
    </message>
    <message>
        <source>3</source>
        <translation>3</translation>
    </message>
    <message>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>5</source>
        <translation>5</translation>
    </message>
    <message>
        <source>6</source>
        <translation>6</translation>
    </message>
    <message>
        <source>7</source>
        <translation>7</translation>
    </message>
    <message>
        <source>8</source>
        <translation>8</translation>
    </message>
    <message>
        <source>9</source>
        <translation>9</translation>
    </message>
    <message>
        <source>*</source>
        <translation>*</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>#</source>
        <translation>#</translation>
    </message>
    <message>
        <source>Numero da chiamare</source>
        <translation>Number to call</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Avvia chiamata&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Start call&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Avvia chiamata</source>
        <translation>Start call</translation>
    </message>
    <message>
        <source>SMS</source>
        <translation>SMS</translation>
    </message>
    <message>
        <source>Mute/Unmute Input Audio</source>
        <translation>Mute/Unmute Input Audio</translation>
    </message>
    <message>
        <source>Ch. in coda</source>
        <translation>Queued calls</translation>
    </message>
    <message>
        <source>Stato connessione ZCTI</source>
        <translation>ZCTI connection state</translation>
    </message>
    <message>
        <source>Stato: NON CONNESSO</source>
        <translation>State: NOT CONNECTED</translation>
    </message>
    <message>
        <source>Qualità della chiamata</source>
        <translation>Call quality</translation>
    </message>
    <message>
        <source>Preferiti</source>
        <translation>Favourites</translation>
    </message>
    <message>
        <source>Interni</source>
        <translation>Extensions</translation>
    </message>
    <message>
        <source>Cerca interno</source>
        <translation>Search extension</translation>
    </message>
    <message>
        <source>Rubrica</source>
        <translation>Phonebook</translation>
    </message>
    <message>
        <source>Cerca contatto in rubrica</source>
        <translation>Search the phonebook</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Aggiungi contatto&lt;br/&gt;in rubrica&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Add contact&lt;br/&gt;to the phonebook&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Aggiungi contatto</source>
        <translation>Add contact</translation>
    </message>
    <message>
        <source>Attendere prego - Importazione contatti in corso...</source>
        <translation>Please wait - importing contacts...</translation>
    </message>
    <message>
        <source>Recenti</source>
        <translation>Recent</translation>
    </message>
    <message>
        <source>Cerca contatto</source>
        <translation>Search contact</translation>
    </message>
    <message>
        <source>Cerca nel registro chiamate</source>
        <translation>Search the call history</translation>
    </message>
    <message>
        <source>Filtro Registro</source>
        <translation>History filter</translation>
    </message>
    <message>
        <source>Da</source>
        <translation>From</translation>
    </message>
    <message>
        <source>Filtro - dalla data</source>
        <translation>Filter - from date</translation>
    </message>
    <message>
        <source>A</source>
        <translation>To</translation>
    </message>
    <message>
        <source>Filtro - alla data</source>
        <translation>Filter - to date</translation>
    </message>
    <message>
        <source>Non sono presenti chiamate nell&apos;intervallo temporale selezionato.</source>
        <translation>There are no calls in the chosen period.</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Queues</translation>
    </message>
    <message>
        <source> Periodo di raccolta delle statistiche:</source>
        <translation> Statistics period:</translation>
    </message>
    <message>
        <source>Da:</source>
        <translation>From:</translation>
    </message>
    <message>
        <source>A:</source>
        <translation>To:</translation>
    </message>
    <message>
        <source>Chat</source>
        <translation>Chat</translation>
    </message>
    <message>
        <source>Voicemail</source>
        <translation>Voicemail</translation>
    </message>
    <message>
        <source>Nessun messaggio in casella vocale</source>
        <translation>No messages in the voice mailbox</translation>
    </message>
    <message>
        <source>Opzioni</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Visualizza</source>
        <translation>View</translation>
    </message>
    <message>
        <source>Trasparenza</source>
        <translation>Transparency</translation>
    </message>
    <message>
        <source>Modalità estesa</source>
        <translation>Extended mode</translation>
    </message>
    <message>
        <source>Modalità ridotta</source>
        <translation>Compact mode</translation>
    </message>
    <message>
        <source>Sempre in primo piano</source>
        <translation>Always on top</translation>
    </message>
    <message>
        <source>adjust Size</source>
        <translation>adjust Size</translation>
    </message>
    <message>
        <source>updateGeometry</source>
        <translation>updateGeometry</translation>
    </message>
    <message>
        <source>0% (opaco)</source>
        <translation>0% (opaque)</translation>
    </message>
    <message>
        <source>20%</source>
        <translation>20%</translation>
    </message>
    <message>
        <source>40%</source>
        <translation>40%</translation>
    </message>
    <message>
        <source>60%</source>
        <translation>60%</translation>
    </message>
    <message>
        <source>80% (appena visibile)</source>
        <translation>80% (barely visible)</translation>
    </message>
    <message>
        <source>Italiano</source>
        <translation>Italian</translation>
    </message>
    <message>
        <source>Inglese</source>
        <translation>English</translation>
    </message>
    <message>
        <source>Mostra tastierino numerico</source>
        <translation>Show keypad</translation>
    </message>
    <message>
        <source>Ctrl+K</source>
        <translation>Ctrl+K</translation>
    </message>
    <message>
        <source>Mostra pulsanti funzione</source>
        <translation>Show function buttons</translation>
    </message>
    <message>
        <source>Mostra numero chiamate in coda</source>
        <translation>Show number of queued calls</translation>
    </message>
    <message>
        <source>Mostra volumi</source>
        <translation>Show volumes</translation>
    </message>
</context>
</TS>
