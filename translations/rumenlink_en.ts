<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pt_BR">
<context>
    <name>TF_ParametrosRumenlink</name>
    <message>
        <source>Parâmetros Integração Rumenlink</source>
        <translation>Rumenlink Integration Parameters</translation>
    </message>
    <message>
        <source>Qualidade</source>
        <translation>Quality</translation>
    </message>
    <message>
        <source>Raça</source>
        <translation>Breed</translation>
    </message>
    <message>
        <source>Tipificação</source>
        <translation>Typification</translation>
    </message>
    <message>
        <source>Idade</source>
        <translation>Age</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Species</translation>
    </message>
    <message>
        <source>Destino</source>
        <translation>Destination</translation>
    </message>
    <message>
        <source>Motivo Entrada DIF</source>
        <translation>DIF Entry Reason</translation>
    </message>
    <message>
        <source>Monitoramento Ambiental</source>
        <translation>Environmental Monitoring</translation>
    </message>
    <message>
        <source>Os vínculos abaixo não foram salvos no banco de dados:
%1

Fechar a janela e descartar essas alterações?</source>
        <translation>The links below were not saved to the database:
%1

Close the window and discard these changes?</translation>
    </message>
</context>
<context>
    <name>MappingTabPage</name>
    <message>
        <source>Código</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Rumenlink</source>
        <translation>Rumenlink</translation>
    </message>
    <message>
        <source>Descrição Rumenlink</source>
        <translation>Rumenlink Description</translation>
    </message>
    <message>
        <source>%1 sem vínculo</source>
        <translation>%1 not linked</translation>
    </message>
    <message>
        <source>, %1 com sugestão</source>
        <translation>, %1 with a suggestion</translation>
    </message>
    <message>
        <source>Vínculo não salvo no banco de dados:</source>
        <translation>Link not saved to the database:</translation>
    </message>
    <message>
        <source>Sugestão: %1 - %2 (pontuação %3). %4 aceita.</source>
        <translation>Suggestion: %1 - %2 (score %3). %4 accepts it.</translation>
    </message>
    <message>
        <source>Aceitar a sugestão</source>
        <translation>Accept the suggestion</translation>
    </message>
    <message>
        <source>Aceitar todas as sugestões da aba</source>
        <translation>Accept all suggestions of the tab</translation>
    </message>
    <message>
        <source>Há vínculos desta aba não salvos no banco de dados. Corrija-os ou descarte-os antes de aceitar as sugestões.</source>
        <translation>Some links of this tab are not saved in the database. Correct or discard them before accepting the suggestions.</translation>
    </message>
    <message>
        <source>Nenhuma linha desta aba tem sugestão de vínculo.</source>
        <translation>No row of this tab has a suggested link.</translation>
    </message>
    <message>
        <source>Aceitar as %1 sugestões de vínculo desta aba? Todas são gravadas juntas.</source>
        <translation>Accept the %1 suggested links of this tab? They are saved all together.</translation>
    </message>
    <message>
        <source>Nenhuma sugestão foi gravada; o banco de dados recusou um vínculo:</source>
        <translation>No suggestion was saved; the database refused a link:</translation>
    </message>
    <message>
        <source>%1 linhas foram vinculadas por outro usuário enquanto você decidia; o vínculo dele foi mantido.</source>
        <translation>%1 rows were linked by another user while you were deciding; their link was kept.</translation>
    </message>
    <message>
        <source>A linha abaixo não existe mais no banco de dados (outro usuário a removeu); o seu vínculo não foi gravado:
%1</source>
        <translation>The row below no longer exists in the database (another user removed it); your link was not saved:
%1</translation>
    </message>
    <message>
        <source>sem vínculo</source>
        <translation>not linked</translation>
    </message>
    <message>
        <source>Outro usuário alterou este vínculo depois que você o leu:
%1

Gravado agora: %2
O seu: %3

Gravar o seu vínculo no lugar do gravado? Não mantém o vínculo gravado.</source>
        <translation>Another user changed this link after you read it:
%1

Stored now: %2
Yours: %3

Save your link over the stored one? No keeps the stored link.</translation>
    </message>
    <message>
        <source>Código Qualidade Rumenlink não localizado. Por favor verifique</source>
        <translation>Rumenlink Quality code not found. Please check</translation>
    </message>
    <message>
        <source>Código Rumenlink para Raça não localizado. Verifique.</source>
        <translation>Rumenlink code for Breed not found. Please check.</translation>
    </message>
    <message>
        <source>Código Rumenlink para Tipificação não localizado. Verifique.</source>
        <translation>Rumenlink code for Typification not found. Please check.</translation>
    </message>
    <message>
        <source>Código Rumenlink para Idade não localizado. Verifique.</source>
        <translation>Rumenlink code for Age not found. Please check.</translation>
    </message>
    <message>
        <source>Código Rumenlink para Espécie não localizado. Verifique.</source>
        <translation>Rumenlink code for Species not found. Please check.</translation>
    </message>
    <message>
        <source>Código Rumenlink para Destino não localizado. Verifique.</source>
        <translation>Rumenlink code for Destination not found. Please check.</translation>
    </message>
    <message>
        <source>Código Rumenlink para Motivo Entrada DIF não localizado. Verifique.</source>
        <translation>Rumenlink code for DIF Entry Reason not found. Please check.</translation>
    </message>
    <message>
        <source>Desfazer a última alteração de vínculo</source>
        <translation>Undo the last link change</translation>
    </message>
    <message>
        <source>A alteração não foi desfeita no banco de dados:</source>
        <translation>The change was not undone in the database:</translation>
    </message>
    <message>
        <source>%1 vínculos foram alterados por outro usuário depois desta alteração; o vínculo dele foi mantido.</source>
        <translation>%1 links were changed by another user after this change; their link was kept.</translation>
    </message>
</context>
<context>
    <name>MonitoringTab</name>
    <message>
        <source>Fornecedor</source>
        <translation>Supplier</translation>
    </message>
    <message>
        <source>Não há parâmetros de compra de gado (korvo_pec.parametro_ordem_compra_gado) para guardar o fornecedor do monitoramento ambiental. O fornecedor escolhido não será salvo; cadastre os parâmetros de compra de gado primeiro.</source>
        <translation>There are no cattle purchase parameters (korvo_pec.parametro_ordem_compra_gado) to hold the environmental monitoring supplier. The chosen supplier will not be saved; register the cattle purchase parameters first.</translation>
    </message>
    <message>
        <source>O código do fornecedor é um número: "%1" não é um código de fornecedor.</source>
        <translation>The supplier code is a number: "%1" is not a supplier code.</translation>
    </message>
    <message>
        <source>Fornecedor %1 não localizado. Verifique.</source>
        <translation>Supplier %1 not found. Please check.</translation>
    </message>
    <message>
        <source>Fornecedor do monitoramento ambiental não salvo no banco de dados:</source>
        <translation>Environmental monitoring supplier not saved to the database:</translation>
    </message>
    <message>
        <source>Outro usuário trocou o fornecedor do monitoramento ambiental depois que você o leu.

Gravado agora: %1
O seu: %2

Gravar o seu fornecedor no lugar do gravado? Não mantém o fornecedor gravado.</source>
        <translation>Another user changed the environmental monitoring supplier after you read it.

Stored now: %1
Yours: %2

Save your supplier over the stored one? No keeps the stored supplier.</translation>
    </message>
    <message>
        <source>nenhum</source>
        <translation>none</translation>
    </message>
    <message>
        <source>Monitoramento Ambiental: fornecedor %1</source>
        <translation>Environmental Monitoring: supplier %1</translation>
    </message>
</context>
<context>
    <name>SaveFailure</name>
    <message>
        <source>o banco de dados está ocupado: outro usuário está gravando os mesmos dados. Tente de novo em instantes.</source>
        <translation>the database is busy: another user is saving the same data. Try again in a moment.</translation>
    </message>
    <message>
        <source>o banco de dados está aberto somente para leitura.</source>
        <translation>the database is read-only.</translation>
    </message>
    <message>
        <source>o seu usuário não tem permissão para gravar estes dados.</source>
        <translation>your user has no right to save this data.</translation>
    </message>
    <message>
        <source>a conexão com o banco de dados foi perdida.</source>
        <translation>the connection to the database was lost.</translation>
    </message>
</context>
</TS>
