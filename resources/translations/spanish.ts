<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="it_IT">
<context>
    <name>BaseUpdater</name>
    <message>
        <source>Risposta del server non riconosciuta</source>
        <translation>Respuesta del servidor no reconocida</translation>
    </message>
    <message>
        <source>Risposta del server incompleta</source>
        <translation>Respuesta del servidor incompleta</translation>
    </message>
    <message>
        <source>Nome di file non ammesso: %1</source>
        <translation>Nombre de archivo no permitido: %1</translation>
    </message>
    <message>
        <source>Nome del programma non ammesso: %1</source>
        <translation>Nombre de programa no permitido: %1</translation>
    </message>
    <message>
        <source>Indirizzo di scaricamento non ammesso: %1</source>
        <translation>Dirección de descarga no permitida: %1</translation>
    </message>
    <message>
        <source>Server degli aggiornamenti non raggiungibile: %1</source>
        <translation>Servidor de actualizaciones no disponible: %1</translation>
    </message>
    <message>
        <source>Nessun aggiornamento da scaricare</source>
        <translation>Ninguna actualización que descargar</translation>
    </message>
    <message>
        <source>Scaricamento non riuscito: %1</source>
        <translation>La descarga ha fallado: %1</translation>
    </message>
    <message>
        <source>Nessun aggiornamento da installare</source>
        <translation>Ninguna actualización que instalar</translation>
    </message>
    <message>
        <source>Installazione già in corso</source>
        <translation>Instalación ya en curso</translation>
    </message>
    <message>
        <source>La cartella degli aggiornamenti è modificabile da altri utenti: %1</source>
        <translation>Otros usuarios pueden modificar la carpeta de actualizaciones: %1</translation>
    </message>
    <message>
        <source>Cartella di installazione non disponibile</source>
        <translation>Carpeta de instalación no disponible</translation>
    </message>
    <message>
        <source>L&apos;installer scaricato manca o è cambiato</source>
        <translation>El instalador descargado falta o ha cambiado</translation>
    </message>
    <message>
        <source>L&apos;installer non è firmato</source>
        <translation>El instalador no está firmado</translation>
    </message>
    <message>
        <source>Firma dell&apos;installer non scaricata</source>
        <translation>No se descargó la firma del instalador</translation>
    </message>
    <message>
        <source>Firma dell&apos;installer non salvata</source>
        <translation>No se guardó la firma del instalador</translation>
    </message>
    <message>
        <source>La firma dell&apos;installer non è valida</source>
        <translation>La firma del instalador no es válida</translation>
    </message>
    <message>
        <source>L&apos;installer è firmato da un firmatario sconosciuto</source>
        <translation>El instalador está firmado por un firmante desconocido</translation>
    </message>
    <message>
        <source>Nessun firmatario fidato configurato</source>
        <translation>No hay ningún firmante de confianza configurado</translation>
    </message>
    <message>
        <source>Verifica della firma non riuscita</source>
        <translation>La verificación de la firma ha fallado</translation>
    </message>
    <message>
        <source>Estrazione dell&apos;aggiornamento non riuscita</source>
        <translation>No se pudo extraer la actualización</translation>
    </message>
    <message>
        <source>Il programma da avviare non fa parte dello scaricamento: %1</source>
        <translation>El programa que se debe iniciar no forma parte de la descarga: %1</translation>
    </message>
    <message>
        <source>Avvio dell&apos;installer non riuscito: %1</source>
        <translation>No se pudo iniciar el instalador: %1</translation>
    </message>
    <message>
        <source>connessione rifiutata dal server</source>
        <translation>conexión rechazada por el servidor</translation>
    </message>
    <message>
        <source>connessione chiusa dal server</source>
        <translation>conexión cerrada por el servidor</translation>
    </message>
    <message>
        <source>server non trovato</source>
        <translation>servidor no encontrado</translation>
    </message>
    <message>
        <source>il server non ha risposto in tempo</source>
        <translation>el servidor no respondió a tiempo</translation>
    </message>
    <message>
        <source>connessione sicura non riuscita: certificato del server non valido</source>
        <translation>la conexión segura ha fallado: certificado del servidor no válido</translation>
    </message>
    <message>
        <source>rete non raggiungibile</source>
        <translation>red no disponible</translation>
    </message>
    <message>
        <source>errore del proxy</source>
        <translation>error del proxy</translation>
    </message>
    <message>
        <source>file non trovato sul server</source>
        <translation>archivo no encontrado en el servidor</translation>
    </message>
    <message>
        <source>accesso negato dal server</source>
        <translation>acceso denegado por el servidor</translation>
    </message>
    <message>
        <source>errore del server</source>
        <translation>error del servidor</translation>
    </message>
    <message>
        <source>errore di rete (%1)</source>
        <translation>error de red (%1)</translation>
    </message>
</context>
<context>
    <name>CheckUpdateDlg</name>
    <message>
        <source>Annulla</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Chiudi</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Recupero lista aggiornamenti...</source>
        <translation>Obteniendo la lista de actualizaciones...</translation>
    </message>
    <message>
        <source>Scaricamento componenti aggiuntivi...</source>
        <translation>Descargando componentes adicionales...</translation>
    </message>
    <message>
        <source>Aggiornamento componenti in corso...</source>
        <translation>Actualizando componentes...</translation>
    </message>
</context>
<context>
    <name>DlgContactEdit</name>
    <message>
        <source>Dati mancanti</source>
        <translation>Faltan datos</translation>
    </message>
    <message>
        <source>Per salvare il contatto è necessario riempire i campi obbligatori.</source>
        <translation>Para guardar el contacto, rellene los campos obligatorios.</translation>
    </message>
    <message>
        <source>Errore di inserimento</source>
        <translation>Error de entrada</translation>
    </message>
    <message>
        <source>Il valore di contatto inserito non è valido.
Prego correggere il valore.</source>
        <translation>El valor de contacto introducido no es válido.
Corrija el valor.</translation>
    </message>
</context>
<context>
    <name>DlgRedirect</name>
    <message>
        <source>Inserire il numero di redirezione</source>
        <translation>Introduzca el número de desvío</translation>
    </message>
</context>
<context>
    <name>FileXferManager</name>
    <message>
        <source>nome di file o indirizzo non ammesso</source>
        <translation>nombre de archivo o dirección no permitidos</translation>
    </message>
    <message>
        <source>impossibile scrivere %1: %2</source>
        <translation>no se puede escribir %1: %2</translation>
    </message>
    <message>
        <source>più dati dei %1 byte annunciati</source>
        <translation>más datos que los %1 bytes anunciados</translation>
    </message>
    <message>
        <source>le impronte del file non sono quelle del server</source>
        <translation>las huellas del archivo no coinciden con las del servidor</translation>
    </message>
    <message>
        <source>impossibile spostare il file in %1</source>
        <translation>no se puede mover el archivo a %1</translation>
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
        <translation>Lea y acepte el contrato de licencia...</translation>
    </message>
    <message>
        <source>Impossibile aprire il file di licenza</source>
        <translation>No se puede abrir el archivo de licencia</translation>
    </message>
    <message>
        <source>Impossibile leggere il file di licenza</source>
        <translation>No se puede leer el archivo de licencia</translation>
    </message>
</context>
<context>
    <name>ZPEngine</name>
    <message>
        <source>la cartella dei certificati %1 non esiste o non è leggibile</source>
        <translation>la carpeta de certificados %1 no existe o no se puede leer</translation>
    </message>
    <message>
        <source>il motore SIP non può usare questo trasporto (codice %1)</source>
        <translation>el motor SIP no puede usar este transporte (código %1)</translation>
    </message>
    <message>
        <source>Il motore SIP ha restituito il seguente errore: %1</source>
        <translation>El motor SIP devolvió el siguiente error: %1</translation>
    </message>
    <message>
        <source>Il protocollo di trasporto SIP &quot;%1&quot; non è supportato.
Il softphone non è stato avviato.</source>
        <translation>El protocolo de transporte SIP &quot;%1&quot; no es compatible.
No se ha iniciado el softphone.</translation>
    </message>
    <message>
        <source>Non è stato possibile attivare il trasporto SIP %1: %2
Il softphone non è stato avviato.</source>
        <translation>No se pudo activar el transporte SIP %1: %2
No se ha iniciado el softphone.</translation>
    </message>
    <message>
        <source>Non è stato trovato un device audio per il microfono valido.
Contattare l&apos;amministratore di sistema per correggere il problema.</source>
        <translation>No se encontró ningún dispositivo de audio de micrófono válido.
Póngase en contacto con el administrador del sistema para resolver el problema.</translation>
    </message>
    <message>
        <source>Il device audio per il microfono indicato nelle impostazioni non ha risposto correttamente.
Verrà utilizzato il microfono di default del sistema operativo.</source>
        <translation>El dispositivo de audio del micrófono indicado en la configuración no respondió correctamente.
Se utilizará el micrófono predeterminado del sistema operativo.</translation>
    </message>
    <message>
        <source>Non è stato trovato un device audio di ascolto valido.
Contattare l&apos;amministratore di sistema per correggere il problema.</source>
        <translation>No se encontró ningún dispositivo de audio de escucha válido.
Póngase en contacto con el administrador del sistema para resolver el problema.</translation>
    </message>
    <message>
        <source>Il device audio per l&apos;ascolto indicato nelle impostazioni non ha risposto correttamente.
Verrà utilizzato il device audio di default del sistema operativo.</source>
        <translation>El dispositivo de audio de escucha indicado en la configuración no respondió correctamente.
Se utilizará el dispositivo de audio predeterminado del sistema operativo.</translation>
    </message>
    <message>
        <source>Non è stato trovato un device audio per la suoneria valido.
Non sarà possibile sentire la suoneria.
Contattare l&apos;amministratore di sistema per correggere il problema.</source>
        <translation>No se encontró ningún dispositivo de audio de timbre válido.
No se oirá el timbre.
Póngase en contacto con el administrador del sistema para resolver el problema.</translation>
    </message>
    <message>
        <source>Il device audio per la suoneria indicato nelle impostazioni non ha risposto correttamente.
Verrà utilizzato il device audio di default del sistema operativo.</source>
        <translation>El dispositivo de audio del timbre indicado en la configuración no respondió correctamente.
Se utilizará el dispositivo de audio predeterminado del sistema operativo.</translation>
    </message>
    <message>
        <source>Non ci sono più linee VoIP disponibili.</source>
        <translation>No quedan más líneas VoIP disponibles.</translation>
    </message>
    <message>
        <source>Errore di comunicazione con il microfono.
La chiamata verrà interrotta.
Contattare l&apos;amministratore di sistema per correggere il problema.</source>
        <translation>Error de comunicación con el micrófono.
La llamada se interrumpirá.
Póngase en contacto con el administrador del sistema para resolver el problema.</translation>
    </message>
    <message>
        <source>Errore di comunicazione con la scheda audio. E&apos; impossibile riprodurre i suoni.
La chiamata verrà interrotta.
Contattare l&apos;amministratore di sistema per correggere il problema.</source>
        <translation>Error de comunicación con la tarjeta de sonido. No se pueden reproducir sonidos.
La llamada se interrumpirá.
Póngase en contacto con el administrador del sistema para resolver el problema.</translation>
    </message>
</context>
<context>
    <name>ZPGui</name>
    <message>
        <source> - Chiusura applicazione</source>
        <translation> - Cierre de la aplicación</translation>
    </message>
    <message>
        <source>Sei sicuro di voler chiudere l&apos;applicazione&lt;br&gt;</source>
        <translation>¿Seguro que desea cerrar la aplicación&lt;br&gt;</translation>
    </message>
    <message>
        <source>?&lt;br&gt;Tutte chiamate in corso verranno interrotte.</source>
        <translation>?&lt;br&gt;Todas las llamadas en curso se interrumpirán.</translation>
    </message>
    <message>
        <source>Si</source>
        <translation>Sí</translation>
    </message>
    <message>
        <source>&amp;Connetti a %1</source>
        <translation>&amp;Conectar a %1</translation>
    </message>
    <message>
        <source>&amp;Disconnetti da %1</source>
        <translation>&amp;Desconectar de %1</translation>
    </message>
    <message>
        <source>Mi&amp;nimizza</source>
        <translation>Mi&amp;nimizar</translation>
    </message>
    <message>
        <source>&amp;Ripristina</source>
        <translation>&amp;Restaurar</translation>
    </message>
    <message>
        <source>Impostazioni</source>
        <translation>Configuración</translation>
    </message>
    <message>
        <source>Invia &amp;log al supporto tecnico</source>
        <translation>Enviar &amp;registro al soporte técnico</translation>
    </message>
    <message>
        <source>&amp;Esci</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Crea &amp;Report</source>
        <translation>Crear &amp;informe</translation>
    </message>
    <message>
        <source>&amp;Pausa su tutte le code</source>
        <translation>&amp;Pausa en todas las colas</translation>
    </message>
    <message>
        <source>Utente: NON CONNESSO</source>
        <translation>Usuario: NO CONECTADO</translation>
    </message>
    <message>
        <source>Stato Code: N/D</source>
        <translation>Estado de colas: N/D</translation>
    </message>
    <message>
        <source>%1 - Phone registrato</source>
        <translation>%1 - Teléfono registrado</translation>
    </message>
    <message>
        <source>%1 - Phone non registrato</source>
        <translation>%1 - Teléfono no registrado</translation>
    </message>
    <message>
        <source>%1 - disconnesso</source>
        <translation>%1 - desconectado</translation>
    </message>
    <message>
        <source>%1 - connesso</source>
        <translation>%1 - conectado</translation>
    </message>
    <message>
        <source> - Inoltro attivo</source>
        <translation> - Desvío activo</translation>
    </message>
    <message>
        <source> - DND attivo</source>
        <translation> - No molestar activo</translation>
    </message>
    <message>
        <source> - In pausa</source>
        <translation> - En pausa</translation>
    </message>
    <message>
        <source> - Parz. In pausa</source>
        <translation> - Parc. en pausa</translation>
    </message>
    <message>
        <source>Nuovo messaggio da </source>
        <translation>Nuevo mensaje de </translation>
    </message>
    <message>
        <source>Nuova chiamata</source>
        <translation>Nueva llamada</translation>
    </message>
    <message>
        <source>Attualmente si è impegnati in un&apos;altra conversazione.
Si desidera mettere in attesa la chiamata in corso e avviarne una nuova?</source>
        <translation>Está en otra conversación.
¿Desea poner en espera la llamada en curso e iniciar una nueva?</translation>
    </message>
    <message>
        <source>Attualmente si sta avviando un&apos;altra conversazione.
Si desidera chiudere la chiamata in corso e avviarne una nuova?</source>
        <translation>Se está iniciando otra llamada.
¿Desea cerrar la llamada en curso e iniciar una nueva?</translation>
    </message>
    <message>
        <source>Inoltro di chiamata</source>
        <translation>Desvío de llamada</translation>
    </message>
    <message>
        <source>Numero a cui vuoi trasferire la chiamata:</source>
        <translation>Número al que desea transferir la llamada:</translation>
    </message>
    <message>
        <source>La chiamata in corso con %1 è stata parcheggiata sulla stanza di parcheggio %2 con un timeout di %3 secondi.</source>
        <translation>La llamada en curso con %1 se ha aparcado en la posición de aparcamiento %2 con un tiempo de espera de %3 segundos.</translation>
    </message>
    <message>
        <source>Funzione non disponibile su questo telefono</source>
        <translation>Función no disponible en este teléfono</translation>
    </message>
    <message>
        <source>Digita il numero 
a cui trasferire</source>
        <translation>Escriba el número 
al que transferir</translation>
    </message>
    <message>
        <source>Digita il numero a cui trasferire</source>
        <translation>Escriba el número al que transferir</translation>
    </message>
    <message>
        <source>Trasferimento cieco di chiamata</source>
        <translation>Transferencia de llamada directa</translation>
    </message>
    <message>
        <source>Trasferimento chiamata con offerta</source>
        <translation>Transferencia de llamada con consulta</translation>
    </message>
    <message>
        <source>Inserire il numero a cui trasferire la chiamata:</source>
        <translation>Introduzca el número al que transferir la llamada:</translation>
    </message>
    <message>
        <source>Interno occupato</source>
        <translation>Extensión ocupada</translation>
    </message>
    <message>
        <source>L&apos;interno %1 a cui si vuole inoltrare la chiamata è occupato.
Si desidera comunque procedere all&apos;inoltro?</source>
        <translation>La extensión %1 a la que desea desviar la llamada está ocupada.
¿Desea desviarla de todos modos?</translation>
    </message>
    <message>
        <source>L&apos;utente %1 si è liberato.
Clicca sul pulsante per chiamarlo.</source>
        <translation>El usuario %1 ya está libre.
Pulse el botón para llamarlo.</translation>
    </message>
    <message>
        <source>Clicca sul pulsante per chiamare
%1 (chiamata esterna)</source>
        <translation>Pulse el botón para llamar a
%1 (llamada externa)</translation>
    </message>
    <message>
        <source>Off line</source>
        <translation>Desconectado</translation>
    </message>
    <message>
        <source>Sono presenti %1 nuovi messaggi in segreteria</source>
        <translation>Hay %1 mensajes nuevos en el buzón de voz</translation>
    </message>
    <message>
        <source>Nessun nuovo messaggio in segreteria</source>
        <translation>Ningún mensaje nuevo en el buzón de voz</translation>
    </message>
    <message>
        <source>Casella vocale - %1 nuovi messaggi in segreteria</source>
        <translation>Buzón de voz - %1 mensajes nuevos</translation>
    </message>
    <message>
        <source>Casella vocale - Nessun nuovo messaggio in segreteria</source>
        <translation>Buzón de voz - Ningún mensaje nuevo</translation>
    </message>
    <message>
        <source>SMS correttamente inviato</source>
        <translation>SMS enviado correctamente</translation>
    </message>
    <message>
        <source>SMS a %1 non inviato: %2</source>
        <translation>SMS a %1 no enviado: %2</translation>
    </message>
    <message>
        <source>nessuna connessione al server CTI</source>
        <translation>sin conexión con el servidor CTI</translation>
    </message>
    <message>
        <source>il server CTI non ha risposto</source>
        <translation>el servidor CTI no respondió</translation>
    </message>
    <message>
        <source>rifiutato dal server CTI</source>
        <translation>rechazado por el servidor CTI</translation>
    </message>
    <message>
        <source>connessione al server CTI interrotta</source>
        <translation>conexión con el servidor CTI interrumpida</translation>
    </message>
    <message>
        <source>nessun destinatario</source>
        <translation>ningún destinatario</translation>
    </message>
    <message>
        <source>la richiesta non è stata inviata al server CTI</source>
        <translation>la solicitud no se envió al servidor CTI</translation>
    </message>
    <message>
        <source>T</source>
        <translation>T</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Cognome</source>
        <translation>Apellido</translation>
    </message>
    <message>
        <source>Azienda</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Reparto</source>
        <translation>Departamento</translation>
    </message>
    <message>
        <source>Contatto personale</source>
        <translation>Contacto personal</translation>
    </message>
    <message>
        <source>Contatto Outlook</source>
        <translation>Contacto de Outlook</translation>
    </message>
    <message>
        <source>Contatto aziendale</source>
        <translation>Contacto de empresa</translation>
    </message>
    <message>
        <source>numero fisso %1</source>
        <translation>teléfono fijo %1</translation>
    </message>
    <message>
        <source>cellulare %1</source>
        <translation>móvil %1</translation>
    </message>
    <message>
        <source>interno %1</source>
        <translation>extensión %1</translation>
    </message>
    <message>
        <source>indirizzo email %1</source>
        <translation>dirección de correo %1</translation>
    </message>
    <message>
        <source>Importazione contatti in corso...</source>
        <translation>Importando contactos...</translation>
    </message>
    <message>
        <source>Rubrica troppo grande: il server l&apos;ha inviata ma non è stato possibile caricarla. Rivolgersi all&apos;amministratore del centralino.</source>
        <translation>Agenda demasiado grande: el servidor la envió pero no se pudo cargar. Póngase en contacto con el administrador de la centralita.</translation>
    </message>
    <message>
        <source>Aggiungi nuovo contatto</source>
        <translation>Añadir nuevo contacto</translation>
    </message>
    <message>
        <source>Non ancora sincronizzato sul server.</source>
        <translation>Aún no sincronizado con el servidor.</translation>
    </message>
    <message>
        <source>La modifica del contatto non sara&apos; disponibile fino 
alla prossima sincronizzazione dei contatti con %1.</source>
        <translation>El contacto no se podrá modificar hasta 
la próxima sincronización de contactos con %1.</translation>
    </message>
    <message>
        <source>C</source>
        <translation>C</translation>
    </message>
    <message>
        <source>Num</source>
        <translation>Núm.</translation>
    </message>
    <message>
        <source>Pref.</source>
        <translation>Fav.</translation>
    </message>
    <message>
        <source>Stato CTI</source>
        <translation>Estado CTI</translation>
    </message>
    <message>
        <source>Stato telefono</source>
        <translation>Estado del teléfono</translation>
    </message>
    <message>
        <source>Numero</source>
        <translation>Número</translation>
    </message>
    <message>
        <source>Preferito</source>
        <translation>Favorito</translation>
    </message>
    <message>
        <source>Interno %1 %2</source>
        <translation>Extensión %1 %2</translation>
    </message>
    <message>
        <source>IO</source>
        <translation>YO</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Durata</source>
        <translation>Duración</translation>
    </message>
    <message>
        <source>Direzione della chiamata</source>
        <translation>Dirección de la llamada</translation>
    </message>
    <message>
        <source>Contatto</source>
        <translation>Contacto</translation>
    </message>
    <message>
        <source>num. non valido</source>
        <translation>núm. no válido</translation>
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
        <translation>%1 min %2 s</translation>
    </message>
    <message>
        <source>%1 sec</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 con %2 (%3) in data %4 durata %5</source>
        <translation>%1 con %2 (%3) el %4, duración %5</translation>
    </message>
    <message>
        <source>Filtro Registro Chiamate</source>
        <translation>Filtro del registro de llamadas</translation>
    </message>
    <message>
        <source>&amp;Chiama: %1</source>
        <translation>&amp;Llamar: %1</translation>
    </message>
    <message>
        <source>Invia &amp;SMS: %1</source>
        <translation>Enviar &amp;SMS: %1</translation>
    </message>
    <message>
        <source>&amp;Inoltra a: %1</source>
        <translation>&amp;Desviar a: %1</translation>
    </message>
    <message>
        <source>&amp;Trasferisci con offerta: %1</source>
        <translation>&amp;Transferir con consulta: %1</translation>
    </message>
    <message>
        <source>Copia &amp;numero: %1</source>
        <translation>Copiar &amp;número: %1</translation>
    </message>
    <message>
        <source>&amp;Aggiungi alla rubrica: %1</source>
        <translation>&amp;Añadir a la agenda: %1</translation>
    </message>
    <message>
        <source>Invia &amp;email: %1</source>
        <translation>Enviar &amp;correo: %1</translation>
    </message>
    <message>
        <source>C&amp;hat: %1</source>
        <translation>C&amp;hat: %1</translation>
    </message>
    <message>
        <source>&amp;Annulla prenotazione chiamata</source>
        <translation>&amp;Cancelar reserva de llamada</translation>
    </message>
    <message>
        <source>&amp;Prenota chiamata</source>
        <translation>&amp;Reservar llamada</translation>
    </message>
    <message>
        <source>&amp;Preleva: %1</source>
        <translation>&amp;Capturar: %1</translation>
    </message>
    <message>
        <source>&amp;Modifica il contatto: %1</source>
        <translation>&amp;Modificar el contacto: %1</translation>
    </message>
    <message>
        <source>&amp;Elimina il contatto: %1</source>
        <translation>&amp;Eliminar el contacto: %1</translation>
    </message>
    <message>
        <source> - Invio SMS</source>
        <translation> - Enviar SMS</translation>
    </message>
    <message>
        <source>Aggiorna contatto</source>
        <translation>Actualizar contacto</translation>
    </message>
    <message>
        <source>Cancellazione contatto</source>
        <translation>Eliminar contacto</translation>
    </message>
    <message>
        <source>Sei sicuro di cancellare il contatto %1?</source>
        <translation>¿Seguro que desea eliminar el contacto %1?</translation>
    </message>
    <message>
        <source>Stato Code: ATTIVE</source>
        <translation>Estado de colas: ACTIVAS</translation>
    </message>
    <message>
        <source>Stato Code: IN PAUSA</source>
        <translation>Estado de colas: EN PAUSA</translation>
    </message>
    <message>
        <source>Stato Code: PARZ.IN PAUSA</source>
        <translation>Estado de colas: PARC. EN PAUSA</translation>
    </message>
    <message>
        <source>Metti in pausa su tutte le code</source>
        <translation>Pausa en todas las colas</translation>
    </message>
    <message>
        <source>Annulla pausa su tutte le code</source>
        <translation>Reanudar todas las colas</translation>
    </message>
    <message>
        <source>Supervisor Panel</source>
        <translation>Panel de supervisor</translation>
    </message>
    <message>
        <source>Do Not Disturb</source>
        <translation>No molestar</translation>
    </message>
    <message>
        <source>Do Not Disturb attivo</source>
        <translation>No molestar activado</translation>
    </message>
    <message>
        <source>Inoltro incondizionato</source>
        <translation>Desvío incondicional</translation>
    </message>
    <message>
        <source>Inoltro incondizionato attivo su %1</source>
        <translation>Desvío incondicional activado a %1</translation>
    </message>
    <message>
        <source>Inoltro incondizionato attivo</source>
        <translation>Desvío incondicional activado</translation>
    </message>
    <message>
        <source>Inoltro incondizionato non attivo</source>
        <translation>Desvío incondicional desactivado</translation>
    </message>
    <message>
        <source>Servizio Fork To Mobile</source>
        <translation>Servicio Fork To Mobile</translation>
    </message>
    <message>
        <source>Servizio Fork To Mobile non disponibile</source>
        <translation>Servicio Fork To Mobile no disponible</translation>
    </message>
    <message>
        <source>Fork To Mobile attivo: %1</source>
        <translation>Fork To Mobile activado: %1</translation>
    </message>
    <message>
        <source>Fork To Mobile attivo - numero associato %1</source>
        <translation>Fork To Mobile activado - número asociado %1</translation>
    </message>
    <message>
        <source>Fork To Mobile non attivo: %1</source>
        <translation>Fork To Mobile desactivado: %1</translation>
    </message>
    <message>
        <source>Fork To Mobile non attivo - numero associato %1</source>
        <translation>Fork To Mobile desactivado - número asociado %1</translation>
    </message>
    <message>
        <source>Casella vocale</source>
        <translation>Buzón de voz</translation>
    </message>
    <message>
        <source>Servizio Audioconferenza</source>
        <translation>Servicio de audioconferencia</translation>
    </message>
    <message>
        <source>Invia SMS</source>
        <translation>Enviar SMS</translation>
    </message>
    <message>
        <source>Errore</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Il campo contenente il numero verso cui redirigere la chiamata non può essere vuoto.</source>
        <translation>El campo con el número al que desviar la llamada no puede estar vacío.</translation>
    </message>
    <message>
        <source>CallCenter report</source>
        <translation>Informe del centro de llamadas</translation>
    </message>
    <message>
        <source>Il report CallCenter richiesto è stato creato in
%1</source>
        <translation>El informe del centro de llamadas solicitado se creó en
%1</translation>
    </message>
    <message>
        <source>Si è verificato un errore durante la creazione del report CallCenter.
Errore: %1</source>
        <translation>Se produjo un error al crear el informe del centro de llamadas.
Error: %1</translation>
    </message>
    <message>
        <source>Scrittura incompleta del file</source>
        <translation>Escritura incompleta del archivo</translation>
    </message>
    <message>
        <source>Invio log %1</source>
        <translation>Registro de %1</translation>
    </message>
    <message>
        <source>Log in allegato</source>
        <translation>Registro adjunto</translation>
    </message>
    <message>
        <source>%1 - connessione in corso...</source>
        <translation>%1 - conectando...</translation>
    </message>
    <message>
        <source>%1 - disconnessione in corso...</source>
        <translation>%1 - desconectando...</translation>
    </message>
    <message>
        <source>Versione PBX non compatibile</source>
        <translation>Versión de centralita no compatible</translation>
    </message>
    <message>
        <source>Questa versione di %1 richiede che su %2 sia presente una versione firmware uguale o superiore alla %3.%4.%5.
Il programma verrà chiuso.</source>
        <translation>Esta versión de %1 requiere que %2 tenga una versión de firmware igual o superior a la %3.%4.%5.
El programa se cerrará.</translation>
    </message>
    <message>
        <source>Pannello supervisore</source>
        <translation>Panel de supervisor</translation>
    </message>
    <message>
        <source>Pannello supervisore non disponibile</source>
        <translation>Panel de supervisor no disponible</translation>
    </message>
    <message>
        <source>Servizio Fork To Mobile non configurato</source>
        <translation>Servicio Fork To Mobile no configurado</translation>
    </message>
    <message>
        <source>Do Not Disturb non attivo</source>
        <translation>No molestar desactivado</translation>
    </message>
    <message>
        <source>Servizio Invia SMS non disponibile</source>
        <translation>Servicio de envío de SMS no disponible</translation>
    </message>
    <message>
        <source>Utente: CONNESSO</source>
        <translation>Usuario: CONECTADO</translation>
    </message>
    <message>
        <source>Aggiungi contatto</source>
        <translation>Añadir contacto</translation>
    </message>
    <message>
        <source>Aggiunta contatto non supportata dalla versione di %1 a cui si è attualmente connessi.</source>
        <translation>La versión de %1 a la que está conectado no permite añadir contactos.</translation>
    </message>
    <message>
        <source>Connesso a %1 in modalità %2</source>
        <translation>Conectado a %1 en modo %2</translation>
    </message>
    <message>
        <source>Errore autenticazione</source>
        <translation>Error de autenticación</translation>
    </message>
    <message>
        <source>Username o password errati, modificarli per connettersi</source>
        <translation>Usuario o contraseña incorrectos; modifíquelos para conectarse</translation>
    </message>
    <message>
        <source>La connessione con %1 è stata chiusa. 
Motivo: %2</source>
        <translation>La conexión con %1 se ha cerrado. 
Motivo: %2</translation>
    </message>
    <message>
        <source>Impossibile connettersi a %1. 
Motivo: %2</source>
        <translation>No se puede conectar a %1. 
Motivo: %2</translation>
    </message>
    <message>
        <source>La versione dell&apos;applicazione utilizzata non è supportata dal server. 
Per proseguire è necessario aggiornare l&apos;applicazione!</source>
        <translation>El servidor no admite la versión de la aplicación en uso. 
Para continuar es necesario actualizar la aplicación.</translation>
    </message>
    <message>
        <source>Username o password errati</source>
        <translation>Usuario o contraseña incorrectos</translation>
    </message>
    <message>
        <source>Nome del server sconosciuto.
Controllare le impostazioni di rete</source>
        <translation>Nombre del servidor desconocido.
Compruebe la configuración de red</translation>
    </message>
    <message>
        <source>Indirizzo di rete non permesso</source>
        <translation>Dirección de red no permitida</translation>
    </message>
    <message>
        <source>Connessione rifiutata dal server</source>
        <translation>Conexión rechazada por el servidor</translation>
    </message>
    <message>
        <source>Server non trovato</source>
        <translation>Servidor no encontrado</translation>
    </message>
    <message>
        <source>Accesso alla rete negato</source>
        <translation>Acceso a la red denegado</translation>
    </message>
    <message>
        <source>Il server non ha risposto in tempo</source>
        <translation>El servidor no respondió a tiempo</translation>
    </message>
    <message>
        <source>Rete non raggiungibile</source>
        <translation>Red no disponible</translation>
    </message>
    <message>
        <source>Il server non risponde più</source>
        <translation>El servidor ya no responde</translation>
    </message>
    <message>
        <source>Connessione chiusa dal server</source>
        <translation>Conexión cerrada por el servidor</translation>
    </message>
    <message>
        <source>Nessun interno associato all&apos;utente</source>
        <translation>El usuario no tiene ninguna extensión asociada</translation>
    </message>
    <message>
        <source>L&apos;utente non ha i permessi per il client CTI</source>
        <translation>El usuario no tiene permisos para el cliente CTI</translation>
    </message>
    <message>
        <source>Configurazione del server non valida</source>
        <translation>Configuración del servidor no válida</translation>
    </message>
    <message>
        <source>Indirizzo di reindirizzamento incompleto</source>
        <translation>Dirección de redirección incompleta</translation>
    </message>
    <message>
        <source>Errore di connessione</source>
        <translation>Error de conexión</translation>
    </message>
    <message>
        <source>Connessione sicura non riuscita: il certificato del server non è affidabile</source>
        <translation>La conexión segura ha fallado: el certificado del servidor no es de confianza</translation>
    </message>
    <message>
        <source>Connessione sicura non riuscita: il certificato del server è scaduto o non ancora valido</source>
        <translation>La conexión segura ha fallado: el certificado del servidor ha caducado o aún no es válido</translation>
    </message>
    <message>
        <source>Connessione sicura non riuscita: il certificato del server è intestato a un altro nome</source>
        <translation>La conexión segura ha fallado: el certificado del servidor está emitido a otro nombre</translation>
    </message>
    <message>
        <source>Connessione sicura non riuscita: il certificato del server è stato revocato</source>
        <translation>La conexión segura ha fallado: el certificado del servidor ha sido revocado</translation>
    </message>
    <message>
        <source>Connessione sicura non riuscita</source>
        <translation>La conexión segura ha fallado</translation>
    </message>
    <message>
        <source>Coda:</source>
        <translation>Cola:</translation>
    </message>
    <message>
        <source>Gruppo:</source>
        <translation>Grupo:</translation>
    </message>
    <message>
        <source>Chiamata in arrivo da:
%1</source>
        <translation>Llamada entrante de:
%1</translation>
    </message>
    <message>
        <source>Click-to-Call verso:
%1</source>
        <translation>Click-to-Call a:
%1</translation>
    </message>
    <message>
        <source>SCONOSCIUTO</source>
        <translation>DESCONOCIDO</translation>
    </message>
    <message>
        <source>Nuova versione disponibile: %1
Aggiornare ora?</source>
        <translation>Nueva versión disponible: %1
¿Actualizar ahora?</translation>
    </message>
    <message>
        <source>Aggiornamento fallito</source>
        <translation>Actualización fallida</translation>
    </message>
    <message>
        <source>scaricamento dell&apos;aggiornamento non riuscito</source>
        <translation>no se pudo descargar la actualización</translation>
    </message>
    <message>
        <source>avvio dell&apos;installazione non riuscito</source>
        <translation>no se pudo iniciar la instalación</translation>
    </message>
    <message>
        <source>Si è verificato un errore durante l&apos;aggiornamento di %1.
Contattare l&apos;amministratore di sistema.
Errore: %2</source>
        <translation>Se produjo un error al actualizar %1.
Póngase en contacto con el administrador del sistema.
Error: %2</translation>
    </message>
    <message>
        <source>Nuove chiamate perse</source>
        <translation>Nuevas llamadas perdidas</translation>
    </message>
    <message>
        <source>%1 - Selezione account</source>
        <translation>%1 - Selección de cuenta</translation>
    </message>
    <message>
        <source>Per proseguire è necessario selezionare l&apos;account da utilizzare.</source>
        <translation>Para continuar, seleccione la cuenta que desea usar.</translation>
    </message>
    <message>
        <source>Nessun account selezionato</source>
        <translation>Ninguna cuenta seleccionada</translation>
    </message>
    <message>
        <source>Non è stato selezionato alcun account, verrai disconnesso.</source>
        <translation>No se ha seleccionado ninguna cuenta; se le desconectará.</translation>
    </message>
    <message>
        <source>Interno %1</source>
        <translation>Extensión %1</translation>
    </message>
    <message>
        <source>ZCTI Pro - Versione firmware non compatibile</source>
        <translation>ZCTI Pro - Versión de firmware no compatible</translation>
    </message>
    <message>
        <source>Il telefono %1 associato a questa identità ha un firmware la cui versione non consente l&apos;uso delle API specifiche. 
E&apos; necessario che il telefono abbia una versione firmware superiore o uguale alla 8.7.3.
 Il ZCTI Pro funzionerà senza supporto avanzato.</source>
        <translation>El teléfono %1 asociado a esta identidad tiene una versión de firmware que no permite usar las API específicas. 
El teléfono necesita una versión de firmware igual o superior a la 8.7.3.
 ZCTI Pro funcionará sin soporte avanzado.</translation>
    </message>
    <message>
        <source>Errore di autenticazione sul telefono associato.
Contatta l&apos;amministratore del PBX.</source>
        <translation>Error de autenticación en el teléfono asociado.
Póngase en contacto con el administrador de la centralita.</translation>
    </message>
    <message>
        <source>Tel. associato: %1</source>
        <translation>Teléfono asociado: %1</translation>
    </message>
    <message>
        <source>Le impostazioni della centrale sono cambiate. Per usarle disconnettersi e riconnettersi.</source>
        <translation>La configuración de la centralita ha cambiado. Para usarla, desconéctese y vuelva a conectarse.</translation>
    </message>
    <message>
        <source>Telefono registrato</source>
        <translation>Teléfono registrado</translation>
    </message>
    <message>
        <source>Telefono non registrato</source>
        <translation>Teléfono no registrado</translation>
    </message>
    <message>
        <source>Avvia chiamata</source>
        <translation>Iniciar llamada</translation>
    </message>
    <message>
        <source>Avvia chiamata - telefono non registrato</source>
        <translation>Iniciar llamada - teléfono no registrado</translation>
    </message>
    <message>
        <source>Telefono non registrato: la connessione sicura (TLS) con il centralino non è riuscita: %1.</source>
        <translation>Teléfono no registrado: la conexión segura (TLS) con la centralita ha fallado: %1.</translation>
    </message>
    <message>
        <source>Telefono non registrato: nessuna rete o nessun server dei nomi (DNS) raggiungibile. Nuovo tentativo in corso.</source>
        <translation>Teléfono no registrado: no se alcanza ninguna red ni ningún servidor de nombres (DNS). Reintentando.</translation>
    </message>
    <message>
        <source>Telefono non registrato: il centralino non risponde. Nuovo tentativo in corso.</source>
        <translation>Teléfono no registrado: la centralita no responde. Reintentando.</translation>
    </message>
    <message>
        <source>Telefono non registrato: il centralino ha rifiutato le credenziali (errore %1).</source>
        <translation>Teléfono no registrado: la centralita ha rechazado las credenciales (error %1).</translation>
    </message>
    <message>
        <source>Telefono non registrato: il centralino ha risposto con l&apos;errore %1. Nuovo tentativo in corso.</source>
        <translation>Teléfono no registrado: la centralita ha respondido con el error %1. Reintentando.</translation>
    </message>
    <message>
        <source>il certificato del centralino non è firmato da un&apos;autorità attendibile</source>
        <translation>el certificado de la centralita no está firmado por una autoridad de confianza</translation>
    </message>
    <message>
        <source>il certificato del centralino è scaduto</source>
        <translation>el certificado de la centralita ha caducado</translation>
    </message>
    <message>
        <source>il certificato del centralino non è ancora valido</source>
        <translation>el certificado de la centralita aún no es válido</translation>
    </message>
    <message>
        <source>il certificato del centralino è intestato a un altro server</source>
        <translation>el certificado de la centralita está a nombre de otro servidor</translation>
    </message>
    <message>
        <source>il certificato del centralino non è valido</source>
        <translation>el certificado de la centralita no es válido</translation>
    </message>
    <message>
        <source>il centralino non offre una versione di TLS o una cifratura sicura</source>
        <translation>la centralita no ofrece una versión de TLS o un cifrado seguros</translation>
    </message>
    <message>
        <source>il centralino ha interrotto la negoziazione</source>
        <translation>la centralita ha interrumpido la negociación</translation>
    </message>
    <message>
        <source>la negoziazione non è andata a buon fine</source>
        <translation>la negociación no ha tenido éxito</translation>
    </message>
    <message>
        <source>Errore critico</source>
        <translation>Error crítico</translation>
    </message>
    <message>
        <source>Il motore SIP ha restituito il seguente errore: %1</source>
        <translation>El motor SIP devolvió el siguiente error: %1</translation>
    </message>
    <message>
        <source>%1 disconnessa</source>
        <translation>%1 desconectada</translation>
    </message>
    <message>
        <source>Richiesta errata</source>
        <translation>Solicitud incorrecta</translation>
    </message>
    <message>
        <source>Non autorizzato</source>
        <translation>No autorizado</translation>
    </message>
    <message>
        <source>Richiesta negata</source>
        <translation>Solicitud denegada</translation>
    </message>
    <message>
        <source>Numero non trovato</source>
        <translation>Número no encontrado</translation>
    </message>
    <message>
        <source>Timeout richiesta</source>
        <translation>Tiempo de espera de la solicitud agotado</translation>
    </message>
    <message>
        <source>Temp. non disponibile</source>
        <translation>Temporalmente no disponible</translation>
    </message>
    <message>
        <source>Occupato</source>
        <translation>Ocupado</translation>
    </message>
    <message>
        <source>Chat non connessa: il server ha rifiutato le credenziali</source>
        <translation>Chat no conectado: el servidor rechazó las credenciales</translation>
    </message>
    <message>
        <source>Chat non connessa: errore di connessione sicura</source>
        <translation>Chat no conectado: falló la conexión segura</translation>
    </message>
</context>
<context>
    <name>ZSettingsDialog</name>
    <message>
        <source>Impostazioni</source>
        <translation>Configuración</translation>
    </message>
    <message>
        <source>Impostazioni CTI</source>
        <translation>Configuración CTI</translation>
    </message>
    <message>
        <source>Indirizzo PBX</source>
        <translation>Dirección de la centralita</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>Usuario</translation>
    </message>
    <message>
        <source>username@domain</source>
        <translation>usuario@dominio</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Contraseña</translation>
    </message>
    <message>
        <source>Mostra caratteri</source>
        <translation>Mostrar caracteres</translation>
    </message>
    <message>
        <source>Modalità applicativa</source>
        <translation>Modo de la aplicación</translation>
    </message>
    <message>
        <source>Selezionare la modalità di utilizzo</source>
        <translation>Seleccione el modo de uso</translation>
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
        <translation>Seleccione idioma</translation>
    </message>
    <message>
        <source>Italiano</source>
        <translation>Italiano</translation>
    </message>
    <message>
        <source>Inglese</source>
        <translation>Inglés</translation>
    </message>
    <message>
        <source>Spagnolo</source>
        <translation>Español</translation>
    </message>
    <message>
        <source>Servizi</source>
        <translation>Servicios</translation>
    </message>
    <message>
        <source>Metti in pausa su tutte le code alla risposta di una chiamata di coda</source>
        <translation>Pausar en todas las colas al contestar una llamada de cola</translation>
    </message>
    <message>
        <source>Abilita popup di ricezione chiamata</source>
        <translation>Mostrar aviso de llamada entrante</translation>
    </message>
    <message>
        <source>Importa i contatti di Microsoft Outlook</source>
        <translation>Importar los contactos de Microsoft Outlook</translation>
    </message>
    <message>
        <source>Metti in pausa su tutte le code al logout</source>
        <translation>Pausar en todas las colas al cerrar sesión</translation>
    </message>
    <message>
        <source>Servizio Copy-to-call (solo per chiamare utenze esterne)</source>
        <translation>Servicio Copy-to-call (solo números externos)</translation>
    </message>
    <message>
        <source>Avvia minimizzato come icona di sistema</source>
        <translation>Iniciar minimizado en la bandeja del sistema</translation>
    </message>
    <message>
        <source>Tasti di scelta rapida</source>
        <translation>Atajos de teclado</translation>
    </message>
    <message>
        <source>Chiamata rapida</source>
        <translation>Llamada rápida</translation>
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
        <translation>Cuentas</translation>
    </message>
    <message>
        <source>Seleziona l&apos;account da utilizzare:</source>
        <translation>Seleccione la cuenta que desea usar:</translation>
    </message>
    <message>
        <source>Azioni automatiche</source>
        <translation>Acciones automáticas</translation>
    </message>
    <message>
        <source>Comportamento sulle chiamate in ingresso</source>
        <translation>Comportamiento con llamadas entrantes</translation>
    </message>
    <message>
        <source>Aggiungi azione</source>
        <translation>Añadir acción</translation>
    </message>
    <message>
        <source>Modifica azione</source>
        <translation>Modificar acción</translation>
    </message>
    <message>
        <source>Elimina azione</source>
        <translation>Eliminar acción</translation>
    </message>
    <message>
        <source>Applica le azioni anche agli interni</source>
        <translation>Aplicar las acciones también a las extensiones</translation>
    </message>
    <message>
        <source>Applica le azioni anche alle chiamate c2c</source>
        <translation>Aplicar las acciones también a las llamadas c2c</translation>
    </message>
    <message>
        <source>Applica le azioni anche alle chiamate uscenti</source>
        <translation>Aplicar las acciones también a las llamadas salientes</translation>
    </message>
    <message>
        <source>Impostazioni azione</source>
        <translation>Configuración de la acción</translation>
    </message>
    <message>
        <source>Evento</source>
        <translation>Evento</translation>
    </message>
    <message>
        <source>Ricezione di una chiamata</source>
        <translation>Recepción de una llamada</translation>
    </message>
    <message>
        <source>Risposta ad una chiamata</source>
        <translation>Respuesta a una llamada</translation>
    </message>
    <message>
        <source>Chiusura di una chiamata</source>
        <translation>Fin de una llamada</translation>
    </message>
    <message>
        <source>Tipologia di azione</source>
        <translation>Tipo de acción</translation>
    </message>
    <message>
        <source>Apri un url dinamico</source>
        <translation>Abrir una URL dinámica</translation>
    </message>
    <message>
        <source>Esegui un processo esterno</source>
        <translation>Ejecutar un programa externo</translation>
    </message>
    <message>
        <source>Azione</source>
        <translation>Acción</translation>
    </message>
    <message>
        <source>Inserisci campo</source>
        <translation>Insertar campo</translation>
    </message>
    <message>
        <source>Salva azione</source>
        <translation>Guardar acción</translation>
    </message>
    <message>
        <source>Avanzate</source>
        <translation>Avanzado</translation>
    </message>
    <message>
        <source>Aggiornamenti</source>
        <translation>Actualizaciones</translation>
    </message>
    <message>
        <source>Controlla aggiornamenti all&apos;avvio</source>
        <translation>Buscar actualizaciones al iniciar</translation>
    </message>
    <message>
        <source>Controlla aggiornamenti ogni (minuti)</source>
        <translation>Buscar actualizaciones cada (minutos)</translation>
    </message>
    <message>
        <source>CDR</source>
        <translation>CDR</translation>
    </message>
    <message>
        <source>Massimo intervallo visualizzazione (giorni)</source>
        <translation>Periodo máximo mostrado (días)</translation>
    </message>
    <message>
        <source>Impostazioni Softphone</source>
        <translation>Configuración del softphone</translation>
    </message>
    <message>
        <source>Impostazioni SIP</source>
        <translation>Configuración SIP</translation>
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
        <translation>Protocolo de transporte</translation>
    </message>
    <message>
        <source>Usa SIP Registrar locale</source>
        <translation>Usar el SIP Registrar local</translation>
    </message>
    <message>
        <source>Preferenze Codec Audio</source>
        <translation>Preferencias de códecs de audio</translation>
    </message>
    <message>
        <source>Certificati...</source>
        <translation>Certificados...</translation>
    </message>
    <message>
        <source>Impostazioni audio</source>
        <translation>Configuración de audio</translation>
    </message>
    <message>
        <source>Device per la suoneria</source>
        <translation>Dispositivo para el timbre</translation>
    </message>
    <message>
        <source>Device per il microfono</source>
        <translation>Dispositivo para el micrófono</translation>
    </message>
    <message>
        <source>Device per lo speaker</source>
        <translation>Dispositivo para el altavoz</translation>
    </message>
    <message>
        <source>CTI vers. </source>
        <translation>CTI vers. </translation>
    </message>
    <message>
        <source>IN</source>
        <translation>IN</translation>
    </message>
    <message>
        <source>Chiamata in arrivo (squillo)</source>
        <translation>Llamada entrante (sonando)</translation>
    </message>
    <message>
        <source>RIS</source>
        <translation>RES</translation>
    </message>
    <message>
        <source>FIN</source>
        <translation>FIN</translation>
    </message>
    <message>
        <source>Chiusura di una chiamata (riaggancio)</source>
        <translation>Fin de una llamada (colgar)</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>Apri un Url personalizzato</source>
        <translation>Abrir una URL personalizada</translation>
    </message>
    <message>
        <source>EXE</source>
        <translation>EXE</translation>
    </message>
    <message>
        <source>Esegui un processo o uno script</source>
        <translation>Ejecutar un programa o un script</translation>
    </message>
    <message>
        <source>E</source>
        <translation>E</translation>
    </message>
    <message>
        <source>Evento a cui collegare l&apos;azione</source>
        <translation>Evento al que se vincula la acción</translation>
    </message>
    <message>
        <source>T.A.</source>
        <translation>T.A.</translation>
    </message>
    <message>
        <source>Tipologia di azione da avviare</source>
        <translation>Tipo de acción que se inicia</translation>
    </message>
    <message>
        <source>Dettaglio azione</source>
        <translation>Detalle de la acción</translation>
    </message>
    <message>
        <source>Hash</source>
        <translation>Hash</translation>
    </message>
    <message>
        <source>Sembra che sia la prima volta che si esegue %1.
Prego inserire i dati di connessione a %2.</source>
        <translation>Parece que es la primera vez que se ejecuta %1.
Introduzca los datos de conexión a %2.</translation>
    </message>
    <message>
        <source>Salva</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>%1 vers. %2</source>
        <translation>%1 vers. %2</translation>
    </message>
    <message>
        <source>Se abilitato è possibile richiedere l&apos;avvio di una chiamata
semplicemente selezionando la stringa contenente il numero
e copiandola nella clipboard.
Una volta copiata la stringa l&apos;applicazione provvede in automatico
a rimuovere spazi e altri caratteri speciali
e chiede all&apos;utente conferma prima di avviare la chiamata.</source>
        <translation>Si está activado, se puede iniciar una llamada
simplemente seleccionando el texto que contiene el número
y copiándolo al portapapeles.
Una vez copiado el texto, la aplicación elimina automáticamente
los espacios y otros caracteres especiales
y pide confirmación al usuario antes de iniciar la llamada.</translation>
    </message>
    <message>
        <source>Inserire password solo per cambiare la precedente</source>
        <translation>Introduzca una contraseña solo para cambiar la anterior</translation>
    </message>
    <message>
        <source>Errore di indirizzamento</source>
        <translation>Error de direccionamiento</translation>
    </message>
    <message>
        <source>L&apos;indirizzo IP fornito per %1 non è in un formato valido.</source>
        <translation>La dirección IP indicada para %1 no tiene un formato válido.</translation>
    </message>
    <message>
        <source>L&apos;indirizzo IP fornito per il server SIP non è in un formato valido.</source>
        <translation>La dirección IP indicada para el servidor SIP no tiene un formato válido.</translation>
    </message>
    <message>
        <source>Account non in uso</source>
        <translation>Cuenta no utilizada</translation>
    </message>
    <message>
        <source>L&apos;account selezionato non e&apos; utilizzato da nessun terminale.
Sei sicuro di volerlo utilizzare?</source>
        <translation>La cuenta seleccionada no la utiliza ningún terminal.
¿Seguro que desea utilizarla?</translation>
    </message>
    <message>
        <source>Account gia&apos; in uso</source>
        <translation>Cuenta ya en uso</translation>
    </message>
    <message>
        <source>L&apos;account selezionato e&apos; gia&apos; utilizzato dal terminale:
%1.
Sei sicuro di volerlo utilizzare?</source>
        <translation>La cuenta seleccionada ya la utiliza el terminal:
%1.
¿Seguro que desea utilizarla?</translation>
    </message>
    <message>
        <source>Modificati i parametri principali del ZCTI</source>
        <translation>Se han modificado los parámetros principales de ZCTI</translation>
    </message>
    <message>
        <source>Salva e riavvia</source>
        <translation>Guardar y reiniciar</translation>
    </message>
    <message>
        <source>Cambiare i parametri del softphone richiede la chiusura di eventuali chiamate telefoniche in corso. Si è sicuri di voler applicare immediatamente le modifiche?</source>
        <translation>Cambiar los parámetros del softphone requiere cerrar las llamadas en curso. ¿Seguro que desea aplicar los cambios ahora?</translation>
    </message>
    <message>
        <source>I cambiamenti relativi alla tipologia di applicazione o alla lingua dell&apos;interfaccia saranno operativi al prossimo riavvio dell&apos;applicazione stessa. Si è sicuri di volere applicare immediatamente le modifiche e riavviare l&apos;applicazione?</source>
        <translation>Los cambios del tipo de aplicación o del idioma de la interfaz serán efectivos en el próximo inicio de la aplicación. ¿Seguro que desea aplicar los cambios ahora y reiniciar la aplicación?</translation>
    </message>
    <message>
        <source>Errore durante la copia dei seguenti certificati:&lt;br&gt;  </source>
        <translation>Error al copiar los siguientes certificados:&lt;br&gt;  </translation>
    </message>
    <message>
        <source>Sono stati aggiunti dei nuovi certificati; riavviare l&apos;applicativo per renderli operativi</source>
        <translation>Se han añadido certificados nuevos; reinicie la aplicación para que sean efectivos</translation>
    </message>
    <message>
        <source>Tasti di scelta rapida non validi</source>
        <translation>Atajos de teclado no válidos</translation>
    </message>
    <message>
        <source>I seguenti tasti di scelta rapida non sono validi o non è stato possibile registrarli sul sistema: 

%1
Verranno ripristinati i valori precedenti.</source>
        <translation>Los siguientes atajos de teclado no son válidos o no se pudieron registrar en el sistema: 

%1
Se restaurarán los valores anteriores.</translation>
    </message>
    <message>
        <source>Errore</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Il campo &quot;Azione&quot; non può essere vuoto</source>
        <translation>El campo &quot;Acción&quot; no puede estar vacío</translation>
    </message>
    <message>
        <source>Conferma cancellazione azione</source>
        <translation>Confirmar la eliminación de la acción</translation>
    </message>
    <message>
        <source>Si è sicuri di voler cancellare questa azione?</source>
        <translation>¿Seguro que desea eliminar esta acción?</translation>
    </message>
</context>
<context>
    <name>ZctiAction</name>
    <message>
        <source>Numero del chiamante</source>
        <translation>Número del llamante</translation>
    </message>
    <message>
        <source>Nome del chiamante</source>
        <translation>Nombre del llamante</translation>
    </message>
    <message>
        <source>Azienda del chiamante</source>
        <translation>Empresa del llamante</translation>
    </message>
    <message>
        <source>Reparto del chiamante</source>
        <translation>Departamento del llamante</translation>
    </message>
    <message>
        <source>Numero interno</source>
        <translation>Número de extensión</translation>
    </message>
    <message>
        <source>Nome della coda</source>
        <translation>Nombre de la cola</translation>
    </message>
    <message>
        <source>ID della chiamata</source>
        <translation>ID de la llamada</translation>
    </message>
    <message>
        <source>Numero chiamato</source>
        <translation>Número llamado</translation>
    </message>
    <message>
        <source>I campi della chiamata possono essere usati solo negli argomenti del processo, non nel nome del programma da avviare.</source>
        <translation>Los campos de la llamada solo se pueden usar en los argumentos del proceso, no en el nombre del programa que se debe iniciar.</translation>
    </message>
    <message>
        <source>I campi della chiamata possono essere usati solo nel percorso e nei parametri dell&apos;url, non nello schema o nell&apos;host.</source>
        <translation>Los campos de la llamada solo se pueden usar en la ruta y en los parámetros de la URL, no en el esquema ni en el host.</translation>
    </message>
    <message>
        <source>Nessun programma da avviare.</source>
        <translation>Ningún programa que iniciar.</translation>
    </message>
    <message>
        <source>L&apos;url dell&apos;azione non è valido.</source>
        <translation>La URL de la acción no es válida.</translation>
    </message>
    <message>
        <source>Impossibile avviare l&apos;azione.</source>
        <translation>No se puede iniciar la acción.</translation>
    </message>
</context>
<context>
    <name>ZeltronaCTI</name>
    <message>
        <source>Offline</source>
        <translation>Desconectado</translation>
    </message>
    <message>
        <source>Stato Interno non disponibile</source>
        <translation>Estado de la extensión no disponible</translation>
    </message>
    <message>
        <source>L&apos;interno sta squillando</source>
        <translation>La extensión está sonando</translation>
    </message>
    <message>
        <source>Interno in conversazione</source>
        <translation>Extensión en conversación</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>Conectado</translation>
    </message>
    <message>
        <source>Disponibile</source>
        <translation>Disponible</translation>
    </message>
    <message>
        <source>Fuori</source>
        <translation>Ausente</translation>
    </message>
    <message>
        <source>Occupato</source>
        <translation>Ocupado</translation>
    </message>
    <message>
        <source>Non disponibile</source>
        <translation>No disponible</translation>
    </message>
    <message>
        <source>Interno libero</source>
        <translation>Extensión libre</translation>
    </message>
    <message>
        <source>Interno occupato</source>
        <translation>Extensión ocupada</translation>
    </message>
    <message>
        <source>Interno in attesa</source>
        <translation>Extensión en espera</translation>
    </message>
</context>
<context>
    <name>ZspMainWidget</name>
    <message>
        <source>Da:</source>
        <translation>Desde:</translation>
    </message>
    <message>
        <source>A:</source>
        <translation>Hasta:</translation>
    </message>
    <message>
        <source>Personalizzato</source>
        <translation>Personalizado</translation>
    </message>
    <message>
        <source>Fai clic su una data per scegliere un periodo personalizzato</source>
        <translation>Haga clic en una fecha para elegir un periodo personalizado</translation>
    </message>
    <message>
        <source>Utenti in coda</source>
        <translation>Usuarios en cola</translation>
    </message>
    <message>
        <source>Ch. più antica</source>
        <translation>Llamada más antigua</translation>
    </message>
    <message>
        <source>T.M. attesa</source>
        <translation>T. m. espera</translation>
    </message>
    <message>
        <source>Operatori</source>
        <translation>Operadores</translation>
    </message>
    <message>
        <source>Ch. perse
(periodo)</source>
        <translation>Perdidas
(periodo)</translation>
    </message>
    <message>
        <source>Ch. servite
(periodo)</source>
        <translation>Atendidas
(periodo)</translation>
    </message>
    <message>
        <source>T.M. attesa
(periodo)</source>
        <translation>T. m. espera
(periodo)</translation>
    </message>
    <message>
        <source>T.M. conv.
(periodo)</source>
        <translation>T. m. conv.
(periodo)</translation>
    </message>
    <message>
        <source>Operatori Disponibili/Occupati/In pausa/Non registrati</source>
        <translation>Operadores disponibles/ocupados/en pausa/no registrados</translation>
    </message>
    <message>
        <source>T</source>
        <translation>T</translation>
    </message>
    <message>
        <source>Interno libero</source>
        <translation>Extensión libre</translation>
    </message>
    <message>
        <source>Interno in conversazione</source>
        <translation>Extensión en conversación</translation>
    </message>
    <message>
        <source>Interno occupato</source>
        <translation>Extensión ocupada</translation>
    </message>
    <message>
        <source>L&apos;interno sta squillando</source>
        <translation>La extensión está sonando</translation>
    </message>
    <message>
        <source>Interno in attesa</source>
        <translation>Extensión en espera</translation>
    </message>
    <message>
        <source>Stato dell&apos;interno non disponibile</source>
        <translation>Estado de la extensión no disponible</translation>
    </message>
    <message>
        <source>Aggiungi </source>
        <translation>Añadir </translation>
    </message>
    <message>
        <source> alla coda </source>
        <translation> a la cola </translation>
    </message>
    <message>
        <source>Rimuovi </source>
        <translation>Quitar </translation>
    </message>
    <message>
        <source> dalla coda </source>
        <translation> de la cola </translation>
    </message>
    <message>
        <source>Ultima ora</source>
        <translation>Última hora</translation>
    </message>
    <message>
        <source>Oggi</source>
        <translation>Hoy</translation>
    </message>
    <message>
        <source>Ieri</source>
        <translation>Ayer</translation>
    </message>
    <message>
        <source>Settimana corrente</source>
        <translation>Semana actual</translation>
    </message>
    <message>
        <source>Mese corrente</source>
        <translation>Mes actual</translation>
    </message>
    <message>
        <source>Mese precedente</source>
        <translation>Mes anterior</translation>
    </message>
    <message>
        <source>Ultimi 30gg</source>
        <translation>Últimos 30 días</translation>
    </message>
    <message>
        <source>Ultimi 60gg</source>
        <translation>Últimos 60 días</translation>
    </message>
    <message>
        <source>Ultimi 90gg</source>
        <translation>Últimos 90 días</translation>
    </message>
    <message>
        <source>Chiamate servite</source>
        <translation>Llamadas atendidas</translation>
    </message>
    <message>
        <source>Membership</source>
        <translation>Pertenencia</translation>
    </message>
    <message>
        <source>Penalty</source>
        <translation>Penalización</translation>
    </message>
    <message>
        <source>Data dell&apos;ultimo cambio dello stato di pausa</source>
        <translation>Fecha del último cambio de pausa</translation>
    </message>
    <message>
        <source>Data dell&apos;ultima chiamata servita</source>
        <translation>Fecha de la última llamada atendida</translation>
    </message>
    <message>
        <source>Pausa</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>Riattiva</source>
        <translation>Reanudar</translation>
    </message>
    <message>
        <source>Interno:</source>
        <translation>Extensión:</translation>
    </message>
    <message>
        <source>Account:</source>
        <translation>Cuenta:</translation>
    </message>
    <message>
        <source>Penalty:</source>
        <translation>Penalización:</translation>
    </message>
    <message>
        <source>Aggiungi</source>
        <translation>Añadir</translation>
    </message>
    <message>
        <source>Aggiungi Operatore</source>
        <translation>Añadir operador</translation>
    </message>
    <message>
        <source>Periodo</source>
        <translation>Periodo</translation>
    </message>
    <message>
        <source>CONFIGURA PERIODO</source>
        <translation>CONFIGURAR PERIODO</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Salva</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Dati incongruenti</source>
        <translation>Datos incoherentes</translation>
    </message>
    <message>
        <source>La data di partenza del periodo di osservazione deve essere inferiore a quella di fine del periodo.</source>
        <translation>El inicio del periodo de observación debe ser anterior a su fin.</translation>
    </message>
</context>
<context>
    <name>dlgAuthentication</name>
    <message>
        <source>Autenticazione</source>
        <translation>Autenticación</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>Usuario</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Contraseña</translation>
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
        <translation>Añadir nuevo contacto</translation>
    </message>
    <message>
        <source>Aggiorna contatto</source>
        <translation>Actualizar contacto</translation>
    </message>
    <message>
        <source>Nome (*)</source>
        <translation>Nombre (*)</translation>
    </message>
    <message>
        <source>Cognome (*)</source>
        <translation>Apellido (*)</translation>
    </message>
    <message>
        <source>Ente</source>
        <translation>Entidad</translation>
    </message>
    <message>
        <source>Reparto</source>
        <translation>Departamento</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Salva</source>
        <translation>Guardar</translation>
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
        <translation>El archivo de configuración no contiene contraseña.&lt;br&gt;Introduzca la contraseña que desea usar:</translation>
    </message>
</context>
<context>
    <name>dlgReportThreshold</name>
    <message>
        <source>Creazione report</source>
        <translation>Crear informe</translation>
    </message>
    <message>
        <source>Periodo del report</source>
        <translation>Periodo del informe</translation>
    </message>
    <message>
        <source>Soglie di monitoraggio (in secondi)</source>
        <translation>Umbrales de supervisión (en segundos)</translation>
    </message>
    <message>
        <source>Sulle risposte</source>
        <translation>Sobre las respuestas</translation>
    </message>
    <message>
        <source>Sugli abbandoni</source>
        <translation>Sobre las abandonadas</translation>
    </message>
    <message>
        <source>Scegli dove salvare il report</source>
        <translation>Elija dónde guardar el informe</translation>
    </message>
    <message>
        <source>Ultima ora</source>
        <translation>Última hora</translation>
    </message>
    <message>
        <source>Oggi</source>
        <translation>Hoy</translation>
    </message>
    <message>
        <source>Ieri</source>
        <translation>Ayer</translation>
    </message>
    <message>
        <source>Settimana corrente</source>
        <translation>Semana actual</translation>
    </message>
    <message>
        <source>Mese corrente</source>
        <translation>Mes actual</translation>
    </message>
    <message>
        <source>Mese precedente</source>
        <translation>Mes anterior</translation>
    </message>
    <message>
        <source>Ultimi 30gg</source>
        <translation>Últimos 30 días</translation>
    </message>
    <message>
        <source>Ultimi 60gg</source>
        <translation>Últimos 60 días</translation>
    </message>
    <message>
        <source>Ultimi 90gg</source>
        <translation>Últimos 90 días</translation>
    </message>
    <message>
        <source>I soglia</source>
        <translation>1.er umbral</translation>
    </message>
    <message>
        <source>II soglia</source>
        <translation>2.º umbral</translation>
    </message>
    <message>
        <source>III soglia</source>
        <translation>3.er umbral</translation>
    </message>
    <message>
        <source>IV soglia</source>
        <translation>4.º umbral</translation>
    </message>
    <message>
        <source>V soglia</source>
        <translation>5.º umbral</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>You inserted a blank password, you&apos;ll need to change it in your settings in order to connect to PBX</source>
        <translation>Ha introducido una contraseña vacía; deberá cambiarla en la configuración para conectarse a la centralita</translation>
    </message>
    <message>
        <source>&lt;html&gt;Attenzione: una copia di %1 &amp;egrave; gi&amp;agrave; in esecuzione&lt;/html&gt;</source>
        <translation>&lt;html&gt;Atención: ya se está ejecutando una copia de %1&lt;/html&gt;</translation>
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
        <translation>Cuenta:</translation>
    </message>
    <message>
        <source>Device configurato:</source>
        <translation>Dispositivo configurado:</translation>
    </message>
    <message>
        <source>Utilizzato da:</source>
        <translation>Usado por:</translation>
    </message>
    <message>
        <source>Note:</source>
        <translation>Notas:</translation>
    </message>
    <message>
        <source>(nessuno)</source>
        <translation>(ninguno)</translation>
    </message>
</context>
<context>
    <name>wdgActiveLine</name>
    <message>
        <source>Chiamata in corso</source>
        <translation>Llamada en curso</translation>
    </message>
    <message>
        <source>Coda: </source>
        <translation>Cola: </translation>
    </message>
    <message>
        <source>Trasferimento senza offerta</source>
        <translation>Transferencia sin consulta</translation>
    </message>
    <message>
        <source>Annulla trasferimento</source>
        <translation>Cancelar transferencia</translation>
    </message>
    <message>
        <source>Trasferimento con offerta</source>
        <translation>Transferencia con consulta</translation>
    </message>
    <message>
        <source>Parcheggio di chiamata</source>
        <translation>Aparcar llamada</translation>
    </message>
    <message>
        <source>Messa in pausa</source>
        <translation>En espera</translation>
    </message>
    <message>
        <source>Registrazione chiamata</source>
        <translation>Grabar llamada</translation>
    </message>
    <message>
        <source>Termina chiamata</source>
        <translation>Terminar llamada</translation>
    </message>
    <message>
        <source>Inoltra al cellulare</source>
        <translation>Desviar al móvil</translation>
    </message>
    <message>
        <source>Chiudi</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Avvio chiamata...</source>
        <translation>Iniciando llamada...</translation>
    </message>
    <message>
        <source>Trasferimento a %1 in corso</source>
        <translation>Transfiriendo a %1</translation>
    </message>
    <message>
        <source>Trasferimento in corso</source>
        <translation>Transferencia en curso</translation>
    </message>
    <message>
        <source>Chiamata terminata</source>
        <translation>Llamada terminada</translation>
    </message>
    <message>
        <source>Annulla trasferimento della chiamata</source>
        <translation>Cancelar la transferencia de la llamada</translation>
    </message>
    <message>
        <source>Completa trasferimento</source>
        <translation>Completar transferencia</translation>
    </message>
    <message>
        <source>Converti in trasferimento senza offerta</source>
        <translation>Convertir en transferencia sin consulta</translation>
    </message>
    <message>
        <source> con </source>
        <translation> con </translation>
    </message>
    <message>
        <source>Trasferisci senza offerta</source>
        <translation>Transferir sin consulta</translation>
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
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Actualizar ahora&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Ignora&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Ignorar&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
</context>
<context>
    <name>wdgBookedLine</name>
    <message>
        <source>Clicca qui per riprendere la chiamata</source>
        <translation>Haga clic aquí para recuperar la llamada</translation>
    </message>
    <message>
        <source>Chiamata prenotata</source>
        <translation>Llamada reservada</translation>
    </message>
    <message>
        <source>Coda: </source>
        <translation>Cola: </translation>
    </message>
    <message>
        <source>Annulla prenotazione</source>
        <translation>Cancelar reserva</translation>
    </message>
</context>
<context>
    <name>wdgCdrFilter</name>
    <message>
        <source>Filtro Registro</source>
        <translation>Filtro del registro</translation>
    </message>
    <message>
        <source>Direzione</source>
        <translation>Dirección</translation>
    </message>
    <message>
        <source>Entranti</source>
        <translation>Entrantes</translation>
    </message>
    <message>
        <source>Uscenti</source>
        <translation>Salientes</translation>
    </message>
    <message>
        <source>Origine (chiamate entranti)</source>
        <translation>Origen (llamadas entrantes)</translation>
    </message>
    <message>
        <source>Interna</source>
        <translation>Interna</translation>
    </message>
    <message>
        <source>Esterna</source>
        <translation>Externa</translation>
    </message>
    <message>
        <source>Servizio</source>
        <translation>Servicio</translation>
    </message>
    <message>
        <source>Destinazione (chiamate entranti)</source>
        <translation>Destino (llamadas entrantes)</translation>
    </message>
    <message>
        <source>Diretta</source>
        <translation>Directa</translation>
    </message>
    <message>
        <source>Gruppo</source>
        <translation>Grupo</translation>
    </message>
    <message>
        <source>Coda</source>
        <translation>Cola</translation>
    </message>
    <message>
        <source>Stato</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Risposte</source>
        <translation>Atendidas</translation>
    </message>
    <message>
        <source>Non risposte</source>
        <translation>No atendidas</translation>
    </message>
    <message>
        <source>Mostra Tutto</source>
        <translation>Mostrar todo</translation>
    </message>
    <message>
        <source>Nascondi Tutto</source>
        <translation>Ocultar todo</translation>
    </message>
    <message>
        <source>Solo Perse</source>
        <translation>Solo perdidas</translation>
    </message>
    <message>
        <source>Ripristina</source>
        <translation>Restablecer</translation>
    </message>
    <message>
        <source>Applica</source>
        <translation>Aplicar</translation>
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
        <translation>Nombre Apellido</translation>
    </message>
    <message>
        <source>eventi</source>
        <translation>eventos</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Msg</source>
        <translation>Mens.</translation>
    </message>
    <message>
        <source>Scrivi messaggio</source>
        <translation>Escriba un mensaje</translation>
    </message>
    <message>
        <source>Chat: %1</source>
        <translation>Chat: %1</translation>
    </message>
    <message>
        <source>sta scrivendo...</source>
        <translation>está escribiendo...</translation>
    </message>
    <message>
        <source>IO</source>
        <translation>YO</translation>
    </message>
    <message>
        <source>Invio Chat del </source>
        <translation>Chat del </translation>
    </message>
    <message>
        <source>Salva la chat su file</source>
        <translation>Guardar el chat en un archivo</translation>
    </message>
    <message>
        <source>File di testo (*.txt)</source>
        <translation>Archivos de texto (*.txt)</translation>
    </message>
    <message>
        <source>Impossibile salvare la chat: %1</source>
        <translation>No se puede guardar el chat: %1</translation>
    </message>
    <message>
        <source>Chat non connessa</source>
        <translation>Chat no conectado</translation>
    </message>
    <message>
        <source>Chat non connessa: messaggio non inviato</source>
        <translation>Chat no conectado: mensaje no enviado</translation>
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
        <translation>YO</translation>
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
        <translation>Ningún chat seleccionado</translation>
    </message>
</context>
<context>
    <name>wdgContactEntry</name>
    <message>
        <source>Contatto</source>
        <translation>Contacto</translation>
    </message>
    <message>
        <source>es. 123 o mario.rossi@esempio.it</source>
        <translation>p. ej. 123 o mario.rossi@ejemplo.es</translation>
    </message>
    <message>
        <source>Interno</source>
        <translation>Extensión</translation>
    </message>
    <message>
        <source>Casa</source>
        <translation>Casa</translation>
    </message>
    <message>
        <source>Lavoro</source>
        <translation>Trabajo</translation>
    </message>
    <message>
        <source>Cellulare</source>
        <translation>Móvil</translation>
    </message>
    <message>
        <source>Cellulare di lavoro</source>
        <translation>Móvil del trabajo</translation>
    </message>
    <message>
        <source>Fax</source>
        <translation>Fax</translation>
    </message>
    <message>
        <source>E-Mail</source>
        <translation>Correo</translation>
    </message>
</context>
<context>
    <name>wdgIncomingCallLine</name>
    <message>
        <source>Chiamata in arrivo</source>
        <translation>Llamada entrante</translation>
    </message>
    <message>
        <source>Coda: </source>
        <translation>Cola: </translation>
    </message>
    <message>
        <source>Rispondi</source>
        <translation>Contestar</translation>
    </message>
    <message>
        <source>Rifiuta</source>
        <translation>Rechazar</translation>
    </message>
    <message>
        <source>Inoltra chiamata</source>
        <translation>Desviar llamada</translation>
    </message>
    <message>
        <source>Ignora</source>
        <translation>Ignorar</translation>
    </message>
    <message>
        <source> da </source>
        <translation> de </translation>
    </message>
</context>
<context>
    <name>wdgInfoLineBase</name>
    <message>
        <source>Coda:</source>
        <translation>Cola:</translation>
    </message>
    <message>
        <source>Gruppo:</source>
        <translation>Grupo:</translation>
    </message>
    <message>
        <source>Ritorno da:</source>
        <translation>Retorno de:</translation>
    </message>
</context>
<context>
    <name>wdgOnHoldLine</name>
    <message>
        <source>Clicca qui per riprendere la chiamata</source>
        <translation>Haga clic aquí para recuperar la llamada</translation>
    </message>
    <message>
        <source>Chiamata in attesa</source>
        <translation>Llamada en espera</translation>
    </message>
    <message>
        <source>Coda: </source>
        <translation>Cola: </translation>
    </message>
    <message>
        <source>Riprendi chiamata</source>
        <translation>Recuperar llamada</translation>
    </message>
    <message>
        <source>Termina chiamata</source>
        <translation>Terminar llamada</translation>
    </message>
    <message>
        <source>Inoltro al cellulare</source>
        <translation>Desvío al móvil</translation>
    </message>
    <message>
        <source> da </source>
        <translation> de </translation>
    </message>
    <message>
        <source>SIP Account: %1</source>
        <translation>Cuenta SIP: %1</translation>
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
        <translation>Mensaje personalizado</translation>
    </message>
</context>
<context>
    <name>wdgQueues</name>
    <message>
        <source>Code d&apos;attesa</source>
        <translation>Colas de espera</translation>
    </message>
    <message>
        <source>Coda d&apos;attesa </source>
        <translation>Cola de espera </translation>
    </message>
    <message>
        <source>Statistiche generali della coda</source>
        <translation>Estadísticas generales de la cola</translation>
    </message>
    <message>
        <source>Chiamate in coda</source>
        <translation>Llamadas en cola</translation>
    </message>
    <message>
        <source>Chiamate perse:</source>
        <translation>Llamadas perdidas:</translation>
    </message>
    <message>
        <source>Numero di utenti in coda</source>
        <translation>Número de usuarios en cola</translation>
    </message>
    <message>
        <source>T. m. di convers. (sec):</source>
        <translation>T. m. de conversación (s):</translation>
    </message>
    <message>
        <source>T. m. di attesa (sec):</source>
        <translation>T. m. de espera (s):</translation>
    </message>
    <message>
        <source>Chiamate lavorate:</source>
        <translation>Llamadas atendidas:</translation>
    </message>
    <message>
        <source>Statistiche personali</source>
        <translation>Estadísticas personales</translation>
    </message>
    <message>
        <source>Stato sulla coda: -</source>
        <translation>Estado en la cola: -</translation>
    </message>
    <message>
        <source>Stato sulla coda: IN PAUSA</source>
        <translation>Estado en la cola: EN PAUSA</translation>
    </message>
    <message>
        <source>Stato sulla coda: ATTIVO</source>
        <translation>Estado en la cola: ACTIVO</translation>
    </message>
    <message>
        <source>Chiamate prese</source>
        <translation>Llamadas tomadas</translation>
    </message>
    <message>
        <source>Ultima chiamata:</source>
        <translation>Última llamada:</translation>
    </message>
    <message>
        <source>Stato pausa per account</source>
        <translation>Estado de pausa por cuenta</translation>
    </message>
    <message>
        <source>Pausa</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>Riattiva</source>
        <translation>Reanudar</translation>
    </message>
    <message>
        <source>Ultima chiamata servita in data: %1</source>
        <translation>Última llamada atendida el: %1</translation>
    </message>
    <message>
        <source>Account:</source>
        <translation>Cuenta:</translation>
    </message>
    <message>
        <source>stato:</source>
        <translation>estado:</translation>
    </message>
    <message>
        <source>ATTIVO</source>
        <translation>ACTIVO</translation>
    </message>
    <message>
        <source>IN PAUSA</source>
        <translation>EN PAUSA</translation>
    </message>
</context>
<context>
    <name>wdgSms</name>
    <message>
        <source>Invio SMS</source>
        <translation>Enviar SMS</translation>
    </message>
    <message>
        <source>Destinatario: </source>
        <translation>Destinatario: </translation>
    </message>
    <message>
        <source>Testo del messaggio</source>
        <translation>Texto del mensaje</translation>
    </message>
    <message>
        <source>160 caratteri residui</source>
        <translation>Quedan 160 caracteres</translation>
    </message>
    <message>
        <source>Invia</source>
        <translation>Enviar</translation>
    </message>
    <message>
        <source> caratteri disponibili</source>
        <translation> caracteres disponibles</translation>
    </message>
</context>
<context>
    <name>wdgVoicemailLine</name>
    <message>
        <source>Mittente</source>
        <translation>Remitente</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Scaricamento&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Descargar&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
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
        <translation>Desconocido</translation>
    </message>
    <message>
        <source>Errore!</source>
        <translation>¡Error!</translation>
    </message>
    <message>
        <source>Impossibile scaricare il messaggio vocale</source>
        <translation>No se puede descargar el mensaje de voz</translation>
    </message>
    <message>
        <source>Download non riuscito</source>
        <translation>La descarga ha fallado</translation>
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
        <translation>Número que marcar</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Avvia chiamata&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Iniciar llamada&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Avvia chiamata</source>
        <translation>Iniciar llamada</translation>
    </message>
    <message>
        <source>SMS</source>
        <translation>SMS</translation>
    </message>
    <message>
        <source>Mute/Unmute Input Audio</source>
        <translation>Silenciar/activar el audio de entrada</translation>
    </message>
    <message>
        <source>Ch. in coda</source>
        <translation>Llam. en cola</translation>
    </message>
    <message>
        <source>Stato connessione ZCTI</source>
        <translation>Estado de la conexión ZCTI</translation>
    </message>
    <message>
        <source>Stato: NON CONNESSO</source>
        <translation>Estado: NO CONECTADO</translation>
    </message>
    <message>
        <source>Qualità della chiamata</source>
        <translation>Calidad de la llamada</translation>
    </message>
    <message>
        <source>Preferiti</source>
        <translation>Favoritos</translation>
    </message>
    <message>
        <source>Interni</source>
        <translation>Extensiones</translation>
    </message>
    <message>
        <source>Cerca interno</source>
        <translation>Buscar extensión</translation>
    </message>
    <message>
        <source>Rubrica</source>
        <translation>Agenda</translation>
    </message>
    <message>
        <source>Cerca contatto in rubrica</source>
        <translation>Buscar contacto en la agenda</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Aggiungi contatto&lt;br/&gt;in rubrica&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Añadir contacto&lt;br/&gt;a la agenda&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Aggiungi contatto</source>
        <translation>Añadir contacto</translation>
    </message>
    <message>
        <source>Attendere prego - Importazione contatti in corso...</source>
        <translation>Espere, por favor - importando contactos...</translation>
    </message>
    <message>
        <source>Recenti</source>
        <translation>Recientes</translation>
    </message>
    <message>
        <source>Cerca contatto</source>
        <translation>Buscar contacto</translation>
    </message>
    <message>
        <source>Cerca nel registro chiamate</source>
        <translation>Buscar en el registro de llamadas</translation>
    </message>
    <message>
        <source>Filtro Registro</source>
        <translation>Filtro del registro</translation>
    </message>
    <message>
        <source>Da</source>
        <translation>Desde</translation>
    </message>
    <message>
        <source>Filtro - dalla data</source>
        <translation>Filtro - desde la fecha</translation>
    </message>
    <message>
        <source>A</source>
        <translation>Hasta</translation>
    </message>
    <message>
        <source>Filtro - alla data</source>
        <translation>Filtro - hasta la fecha</translation>
    </message>
    <message>
        <source>Non sono presenti chiamate nell&apos;intervallo temporale selezionato.</source>
        <translation>No hay llamadas en el periodo seleccionado.</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Colas</translation>
    </message>
    <message>
        <source> Periodo di raccolta delle statistiche:</source>
        <translation> Periodo de las estadísticas:</translation>
    </message>
    <message>
        <source>Da:</source>
        <translation>Desde:</translation>
    </message>
    <message>
        <source>A:</source>
        <translation>Hasta:</translation>
    </message>
    <message>
        <source>Chat</source>
        <translation>Chat</translation>
    </message>
    <message>
        <source>Voicemail</source>
        <translation>Buzón de voz</translation>
    </message>
    <message>
        <source>Nessun messaggio in casella vocale</source>
        <translation>No hay mensajes en el buzón de voz</translation>
    </message>
    <message>
        <source>Opzioni</source>
        <translation>Opciones</translation>
    </message>
    <message>
        <source>Visualizza</source>
        <translation>Ver</translation>
    </message>
    <message>
        <source>Trasparenza</source>
        <translation>Transparencia</translation>
    </message>
    <message>
        <source>Modalità estesa</source>
        <translation>Modo extendido</translation>
    </message>
    <message>
        <source>Modalità ridotta</source>
        <translation>Modo reducido</translation>
    </message>
    <message>
        <source>Sempre in primo piano</source>
        <translation>Siempre visible</translation>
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
        <translation>0% (opaco)</translation>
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
        <translation>80% (apenas visible)</translation>
    </message>
    <message>
        <source>Italiano</source>
        <translation>Italiano</translation>
    </message>
    <message>
        <source>Inglese</source>
        <translation>Inglés</translation>
    </message>
    <message>
        <source>Mostra tastierino numerico</source>
        <translation>Mostrar teclado numérico</translation>
    </message>
    <message>
        <source>Ctrl+K</source>
        <translation>Ctrl+K</translation>
    </message>
    <message>
        <source>Mostra pulsanti funzione</source>
        <translation>Mostrar botones de función</translation>
    </message>
    <message>
        <source>Mostra numero chiamate in coda</source>
        <translation>Mostrar número de llamadas en cola</translation>
    </message>
    <message>
        <source>Mostra volumi</source>
        <translation>Mostrar volúmenes</translation>
    </message>
</context>
</TS>
