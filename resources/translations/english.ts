<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="en_GB" sourcelanguage="it_IT">
<context>
    <name>CheckUpdateDlg</name>
    <message>
        <source>Verifica aggiornamenti in corso...</source>
        <translation>Checking for updates...</translation>
    </message>
</context>
<context>
    <name>LicenseAcceptanceDialog</name>
    <message>
        <source>Dialog</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>ZPGui</name>
    <message>
        <source> - Chiusura applicazione</source>
        <translation> - Closing the application</translation>
    </message>
    <message>
        <source>Sei sicuro di voler chiudere l'applicazione&lt;br&gt;</source>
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
        <translation type="unfinished" />
    </message>
    <message>
        <source>CTI Pro</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>CTI Phone</source>
        <translation type="unfinished" />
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
        <translation type="unfinished" />
    </message>
    <message>
        <source>ALT</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>SHIFT</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>+</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Lista account</source>
        <translation>Accounts</translation>
    </message>
    <message>
        <source>Seleziona l'account da utilizzare:</source>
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
        <source>Controlla aggiornamenti all'avvio</source>
        <translation>Check for updates at start</translation>
    </message>
    <message>
        <source>Controlla aggiornamenti ogni (minuti)</source>
        <translation>Check for updates every (minutes)</translation>
    </message>
    <message>
        <source>CDR</source>
        <translation type="unfinished" />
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
        <translation type="unfinished" />
    </message>
    <message>
        <source>SIP Proxy</source>
        <translation type="unfinished" />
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
        <translation type="unfinished" />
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
        <translation type="unfinished" />
    </message>
    <message>
        <source>Apri un Url personalizzato</source>
        <translation>Open a custom URL</translation>
    </message>
    <message>
        <source>EXE</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Esegui un processo o uno script</source>
        <translation>Run a program or a script</translation>
    </message>
    <message>
        <source>E</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Evento a cui collegare l'azione</source>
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
        <translation type="unfinished" />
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
        <source>L'interno sta squillando</source>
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
    <name>dlgAuthentication</name>
    <message>
        <source>Authentication</source>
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
    <name>dlgPasswordPrompt</name>
    <message>
        <source>Dialog</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Il file di configurazione non contiene password.&lt;br&gt;Inserire la password da utilizzare:</source>
        <translation>The configuration file holds no password.&lt;br&gt;Enter the password to use:</translation>
    </message>
</context>
<context>
    <name>wdgAccountItem</name>
    <message>
        <source>#wdgAccountItem { border-bottom: 1px solid lightgray; }
* { background: transparent; }
#lblAccount { font-weight: bold; font-family: "Helvetica"; }
#lblDevice, #lblUserAgent, #lblNote { font-style: italic; font-family: "Helvetica"; }
#lblMac { font-family: "Helvetica"; }</source>
        <translation type="unfinished" />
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
    <name>wdgZeltronaPhone</name>
    <message>
        <source>ZeltronaCTI Free</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>4</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>3</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>2</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>1</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>5</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>6</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>7</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>8</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>9</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>*</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>0</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>#</source>
        <translation type="unfinished" />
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
        <translation type="unfinished" />
    </message>
    <message>
        <source>Mute/Unmute Input Audio</source>
        <translation type="unfinished" />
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
        <source>Non sono presenti chiamate nell'intervallo temporale selezionato.</source>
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
        <translation type="unfinished" />
    </message>
    <message>
        <source>Voicemail</source>
        <translation type="unfinished" />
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
        <translation type="unfinished" />
    </message>
    <message>
        <source>updateGeometry</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>0% (opaco)</source>
        <translation>0% (opaque)</translation>
    </message>
    <message>
        <source>20%</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>40%</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>60%</source>
        <translation type="unfinished" />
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
        <translation type="unfinished" />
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